/*
 * Gives a test program a network of its own and tidies up Qt work between its tests. The isolation
 * step returns a reason text, which the program stores in the shared string that the tests read to
 * decide whether to skip. The listener runs separately, after each test ends.
 */
#include "peerenvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace marovelle::testing {

QString& sipPeerUnavailable()
{
    static QString reason;
    return reason;
}

QString isolatePeerNetwork()
{
    if (unshare(CLONE_NEWNET) != 0)
        return QStringLiteral("no private network namespace (unshare: %1); these tests need root")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    // The flags were read first so that IFF_UP is added to them and the others survive.
    request.ifr_flags = short(request.ifr_flags | IFF_UP);
    up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    if (fd >= 0)
        close(fd);
    return up ? QString() : QStringLiteral("loopback could not be brought up in the private namespace");
}

namespace {

class LetCancelledWorkEnd : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (int pass = 0; pass < 5; ++pass) {
            // Deferred deletes are sent explicitly because processEvents() alone does not deliver
            // them outside a running event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
};

} // namespace

void letCancelledWorkEndAfterEachTest()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new LetCancelledWorkEnd);
}

} // namespace marovelle::testing
