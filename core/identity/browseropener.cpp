/*
 * Hands the address to the desktop's URL handler and returns its answer.
 */
#include "browseropener.h"

#include <QDesktopServices>

namespace marovelle {

bool DesktopBrowserOpener::open(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

} // namespace marovelle
