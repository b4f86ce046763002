#include "config/appinfo.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The program as built, run as a member would start it: a build given no service address (the tests' own
// builds are made without one) says why on stderr and exits before it makes anything, so it has neither
// connected anywhere nor written a setting, cache or window.
TEST(StartUp, ABuildWithoutAServiceAddressRefusesToStart)
{
    if (!QString::fromUtf16(marovelle::appinfo::apiURL).isEmpty())
        GTEST_SKIP() << "this build was given a service address";

    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home.path());
    environment.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    environment.insert(u"XDG_CACHE_HOME"_s, home.filePath(u"cache"_s));
    environment.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);

    QProcess app;
    app.setProgram(QStringLiteral(MAROVELLE_APP));
    app.setProcessEnvironment(environment);
    app.start();
    ASSERT_TRUE(app.waitForFinished(60000)) << "the app kept running";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 78);
    EXPECT_EQ(app.readAllStandardError(),
              "marovelle: this build has no service address; configure one with cmake "
              "-DMAROVELLE_API_URL=https://... (plain http only to this machine) and build again\n");
    EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        << "the app made something in the member's folders";
}
