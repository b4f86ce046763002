#include "foundation/loopbackhost.h"

#include <QUrl>

#include <gtest/gtest.h>

using namespace marovelle;

// Plain http and ws are allowed only to hosts this answers yes for, so a look-alike name must not pass.
TEST(LoopbackHost, OnlyThisMachinePasses)
{
    const struct {
        const char* url;
        bool loopback;
    } cases[] = {
        {"http://localhost:8765", true},
        {"http://LocalHost", true},
        {"http://127.0.0.1", true},
        {"http://127.8.9.10", true},
        {"ws://[::1]:10001", true},
        {"http://localhost.example.com", false},
        {"http://127.0.0.1.example.com", false},
        {"http://evil-localhost", false},
        {"http://10.0.0.1", false},
        {"http://[::2]", false},
        {"http://", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isLoopbackHost(QUrl(QString::fromUtf8(c.url)).host()), c.loopback);
    }
}
