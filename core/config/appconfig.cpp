/*
 * Works out the service address and looks for the identity configuration file beside the
 * executable. The overloads without arguments supply the build's own values to those with
 * arguments, which hold the rules and can be called with other values.
 */
#include "appconfig.h"

#include "config/appinfo.h"
#include "configlogging.h"
#include "foundation/loopbackhost.h"
#include "foundation/trimming.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcConfig, "marovelle.config")

namespace marovelle {

std::optional<QUrl> AppConfig::apiURL()
{
    return resolveApiURL(QVariant(QString::fromUtf16(appinfo::apiURL)));
}

bool AppConfig::firebaseConfigured()
{
    return firebaseConfigured(bundleDirectory());
}

QString AppConfig::bundleDirectory()
{
    return QCoreApplication::applicationDirPath();
}

QString AppConfig::identityConfigurationPath(const QString& bundleDirectory)
{
    return QDir(bundleDirectory).filePath(identityConfigurationFileName());
}

bool AppConfig::firebaseConfigured(const QString& bundleDirectory)
{
    // A folder of that name does not count, and neither does a missing file.
    return QFileInfo(identityConfigurationPath(bundleDirectory)).isFile();
}

std::optional<QUrl> AppConfig::resolveApiURL(const QVariant& configured)
{
    // The type is checked first because QVariant would also turn a number into text.
    const QString text = configured.typeId() == QMetaType::QString ? trimSpacesAndTabs(configured.toString()) : QString();
    if (text.isEmpty())
        return std::nullopt;
    // Strict parsing rejects a malformed address where the tolerant mode would try to repair it.
    const QUrl url(text, QUrl::StrictMode);
    if (!isAcceptableServiceURL(url)) {
        // Scheme and host only: a refused value may carry credentials.
        qCWarning(lcConfig) << "API_URL refused (must be https, or http to this machine):" << url.scheme()
                            << url.host();
        return std::nullopt;
    }
    return url;
}

bool AppConfig::isAcceptableServiceURL(const QUrl& url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == "https"_L1)
        return true;
    return url.scheme() == "http"_L1 && isLoopbackHost(url.host());
}

} // namespace marovelle
