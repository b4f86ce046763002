#include "internalmessagelinks.h"

#include "engine/engineservices.h"
#include "identity/browseropener.h"
#include "media/mediadownload.h"

#include <QUrl>

using namespace marovelle;

QStringList InternalMessageLinks::validImageUrls(const QStringList& urls)
{
    QStringList valid;
    for (const QString& url : urls) {
        if (!url.isEmpty() && QUrl(url, QUrl::StrictMode).isValid())
            valid.append(url);
    }
    return valid;
}

QString InternalMessageLinks::fileLink(const QString& mediaUrl)
{
    return isFetchableMediaURL(QUrl(mediaUrl, QUrl::StrictMode)) ? mediaUrl : QString();
}

bool InternalMessageLinks::openFile(const QObject* context, const QString& mediaUrl)
{
    const QString link = fileLink(mediaUrl);
    EngineServices* services = EngineServices::of(context);
    if (link.isEmpty() || !services || !services->browser)
        return false;
    return services->browser->open(QUrl(link, QUrl::StrictMode));
}
