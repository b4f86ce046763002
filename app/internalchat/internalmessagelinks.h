#pragma once

#include <QString>
#include <QStringList>

class QObject;

// The addresses a message carries, as its bubble may show and open them: only what parses (pictures) or what
// may be fetched (files: http or https) gets a link.
namespace InternalMessageLinks {

// The image addresses that are valid URLs, in order.
QStringList validImageUrls(const QStringList& urls);
// The file's address when it may be opened; else empty, and the bubble shows no link.
QString fileLink(const QString& mediaUrl);
// Hands the file's address to the desktop's browser, found through the engine services of the context's QML
// engine; false when it may not be opened, there is no browser, or nothing opened it.
bool openFile(const QObject* context, const QString& mediaUrl);

} // namespace InternalMessageLinks
