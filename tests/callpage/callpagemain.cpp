// The main of the call page tests against a real registrar: the SIP peer tests' environment (a private network
// namespace with only loopback up, taken before any thread exists; without it every test skips, saying why),
// with the web engine's context sharing set first.
#include "sip/peer/peerenvironment.h"

#include <QGuiApplication>
#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>

// Chromium inside QtWebEngine trips the sanitizer's new/delete pairing check and leaves its own allocations at
// exit; this program alone turns those two checks off, whatever the environment says.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0:detect_leaks=0:abort_on_error=1";
}

int main(int argc, char** argv)
{
    marovelle::testing::sipPeerUnavailable() = marovelle::testing::isolatePeerNetwork();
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
    marovelle::testing::letCancelledWorkEndAfterEachTest();
    return RUN_ALL_TESTS();
}
