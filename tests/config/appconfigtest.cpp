#include "config/appconfig.h"
#include "config/appinfo.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace marovelle;
using namespace Qt::StringLiterals;

TEST(AppConfig, ApiUrlRules)
{
    const QUrl fallback = AppConfig::defaultApiURL();
    const struct {
        const char* name;
        QVariant configured;
        QUrl expected;
    } cases[] = {
        {"plain https", u"https://shop.example.vn"_s, QUrl(u"https://shop.example.vn"_s)},
        {"spaces and tabs trimmed", u" \t https://shop.example.vn\t "_s, QUrl(u"https://shop.example.vn"_s)},
        {"blank gives default", u" \t \t"_s, fallback},
        {"empty gives default", QString(), fallback},
        {"missing gives default", QVariant(), fallback},
        {"number gives default", QVariant(42), fallback},
        {"boolean gives default", QVariant(true), fallback},
        {"line break is not trimmed, so the value is refused", u"https://shop.example.vn\n"_s, fallback},
        {"loopback http allowed", u"http://127.0.0.1:8765"_s, QUrl(u"http://127.0.0.1:8765"_s)},
        {"localhost http allowed", u"http://localhost:9000"_s, QUrl(u"http://localhost:9000"_s)},
        {"http to another machine refused", u"http://shop.example.vn"_s, fallback},
        {"other scheme refused", u"ftp://shop.example.vn"_s, fallback},
        {"credentials in the URL refused", u"https://user:pw@shop.example.vn"_s, fallback},
        {"relative refused", u"shop.example.vn"_s, fallback},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AppConfig::resolveApiURL(c.configured), c.expected);
    }
}

TEST(AppConfig, DefaultIsHttpsHostOnly)
{
    const QUrl url = AppConfig::defaultApiURL();
    EXPECT_EQ(url.scheme(), u"https"_s);
    EXPECT_FALSE(url.host().isEmpty());
    EXPECT_TRUE(url.path().isEmpty());
}

TEST(AppConfig, BuiltApiUrlIsAcceptable)
{
    // The build refuses an insecure API_URL, so what it wrote is used as it is.
    EXPECT_EQ(AppConfig::apiURL(), QUrl(QString::fromUtf16(appinfo::apiURL)));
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
