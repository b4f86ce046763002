#include "config/appconfig.h"
#include "config/appinfo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace marovelle;
using namespace Qt::StringLiterals;

TEST(AppConfig, ApiUrlRules)
{
    // No built-in address stands in for a missing or refused one: there is none, and the app does not start.
    const std::optional<QUrl> none;
    const struct {
        const char* name;
        QVariant configured;
        std::optional<QUrl> expected;
    } cases[] = {
        {"plain https", u"https://shop.example.vn"_s, QUrl(u"https://shop.example.vn"_s)},
        {"spaces and tabs trimmed", u" \t https://shop.example.vn\t "_s, QUrl(u"https://shop.example.vn"_s)},
        {"blank gives none", u" \t \t"_s, none},
        {"empty gives none", QString(), none},
        {"missing gives none", QVariant(), none},
        {"number gives none", QVariant(42), none},
        {"boolean gives none", QVariant(true), none},
        {"line break is not trimmed, so the value is refused", u"https://shop.example.vn\n"_s, none},
        {"loopback http allowed", u"http://127.0.0.1:8765"_s, QUrl(u"http://127.0.0.1:8765"_s)},
        {"localhost http allowed", u"http://localhost:9000"_s, QUrl(u"http://localhost:9000"_s)},
        {"http to another machine refused", u"http://shop.example.vn"_s, none},
        {"http to a look-alike of this machine refused", u"http://127.0.0.1.example.com"_s, none},
        {"other scheme refused", u"ftp://shop.example.vn"_s, none},
        {"credentials in the URL refused", u"https://user:pw@shop.example.vn"_s, none},
        {"relative refused", u"shop.example.vn"_s, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppConfig::resolveApiURL(c.configured), c.expected);
    }
}

TEST(AppConfig, BuiltApiUrlIsAcceptable)
{
    // The build refuses an insecure API_URL, so what it wrote is used as it is; a build given none has none.
    const QString built = QString::fromUtf16(appinfo::apiURL);
    EXPECT_EQ(AppConfig::apiURL(), built.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(built)));
    EXPECT_FALSE(QString::fromUtf16(appinfo::shortVersion).isEmpty());
}

TEST(AppConfig, IdentityConfigurationSwitch)
{
    QTemporaryDir bundle;
    ASSERT_TRUE(bundle.isValid());
    EXPECT_FALSE(AppConfig::firebaseConfigured(bundle.path()));

    QFile file(AppConfig::identityConfigurationPath(bundle.path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not even a property list"); // its content is not read to decide
    file.close();
    EXPECT_TRUE(AppConfig::firebaseConfigured(bundle.path()));

    // A folder of that name is not the resource.
    QTemporaryDir other;
    ASSERT_TRUE(QDir(other.path()).mkdir(AppConfig::identityConfigurationFileName()));
    EXPECT_FALSE(AppConfig::firebaseConfigured(other.path()));
}
