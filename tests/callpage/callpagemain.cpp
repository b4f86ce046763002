// The main of the call page tests against a real registrar (a copy of the SIP peer tests' main, with the web
// engine's context sharing set first). Before anything else (and before any thread exists) the
// process moves into a network namespace of its own with only loopback up: the registrar's fixed ports cannot
// collide with another test program's, and nothing leaves the machine. Without the capability (not root) every
// test skips, saying why.
#include "sip/peer/peerenvironment.h"

#include <QGuiApplication>
#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace marovelle::testing {

QString& sipPeerUnavailable()
{
    static QString reason;
    return reason;
}

} // namespace marovelle::testing

namespace {

QString isolate()
{
    if (unshare(CLONE_NEWNET) != 0)
        return QStringLiteral("no private network namespace (unshare: %1); these tests need root")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = short(request.ifr_flags | IFF_UP);
    up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    if (fd >= 0)
        close(fd);
    return up ? QString() : QStringLiteral("loopback could not be brought up in the private namespace");
}

class LetCancelledWorkEnd : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
};

} // namespace

// Chromium inside QtWebEngine trips the sanitizer's new/delete pairing check and leaves its own allocations at
// exit; this program alone turns those two checks off, whatever the environment says.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0:detect_leaks=0:abort_on_error=1";
}

int main(int argc, char** argv)
{
    marovelle::testing::sipPeerUnavailable() = isolate();
    // The call page's web engine shares its graphics context with Qt Quick: set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("TZ", "Asia/Ho_Chi_Minh");
    tzset();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The web engine refuses its sandbox as root (CI runs as root); a fake camera and microphone stand in for
    // devices, and loopback candidates let two pages on this machine reach each other.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                "--use-fake-device-for-media-stream --allow-loopback-in-peer-connection --disable-gpu");
    QLocale::setDefault(QLocale(QLocale::Vietnamese, QLocale::Vietnam));
    QStandardPaths::setTestModeEnabled(true);

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("marovelle-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LetCancelledWorkEnd);
    return RUN_ALL_TESTS();
}
