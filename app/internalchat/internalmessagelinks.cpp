#include "internalmessagelinks.h"

#include "engine/engineservices.h"
#include "identity/browseropener.h"

#include <QUrl>

using namespace marovelle;
using namespace Qt::StringLiterals;

namespace {

// The browser opens it; the app itself never fetches it, so no rule of our own connections applies, and a
// file's plain http address elsewhere still opens there.
bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"https"_s || scheme == u"http"_s);
}

} // namespace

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
    return isWebAddress(QUrl(mediaUrl, QUrl::StrictMode)) ? mediaUrl : QString();
}

bool InternalMessageLinks::openFile(const QObject* context, const QString& mediaUrl)
{
    const QString link = fileLink(mediaUrl);
    EngineServices* services = EngineServices::of(context);
    if (link.isEmpty() || !services || !services->browser)
        return false;
    return services->browser->open(QUrl(link, QUrl::StrictMode));
}
