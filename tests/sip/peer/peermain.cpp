// The main of the tests against a real registrar. Before anything else (and before any thread exists) the
// process moves into a network namespace of its own with only loopback up. Without the capability (not root)
// every test skips, saying why.
#include "leakcheck.h"
#include "peerenvironment.h"

#include <QGuiApplication>
#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <ctime>

int main(int argc, char** argv)
{
    marovelle::testing::sipPeerUnavailable() = marovelle::testing::isolatePeerNetwork();
    qputenv("TZ", "Asia/Ho_Chi_Minh");
    tzset();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Vietnamese, QLocale::Vietnam));
    QStandardPaths::setTestModeEnabled(true);

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("marovelle-tests"));
    ::testing::InitGoogleTest(&argc, argv);
    marovelle::testing::letCancelledWorkEndAfterEachTest();
    const int status = RUN_ALL_TESTS();
    marovelle::testing::checkLeaksNow();
    return status;
}
