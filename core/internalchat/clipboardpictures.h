#pragma once

#include <QCoroTask>
#include <QImage>
#include <QList>

class QMimeData;

namespace marovelle {

// Pictures on the system clipboard, both ways. The desktop clipboard holds one picture at a time; picture
// files copied in a file manager count as pictures too, each in its order.
namespace ClipboardPictures {

// The most bytes "Sao chép ảnh" downloads.
constexpr qint64 maxDownloadBytes = 30 * 1024 * 1024;

// Whether the clipboard's content holds a picture (checked when the attachment menu opens).
bool available(const QMimeData* content);
// The pictures of the clipboard's content, in order; files that do not read as pictures are left out.
QList<QImage> read(const QMimeData* content);

// "Sao chép ảnh": fetches the address (http or https only, at most maxDownloadBytes, a 2xx answer), decodes
// it off the GUI thread and puts the picture on the clipboard on the GUI thread. Any failure ends silently
// and leaves the clipboard as it was.
QCoro::Task<> copyImage(QString address);
// The same, running to its end whatever screen started it.
void startCopyImage(const QString& address);
// How many copies have ended so far, whatever their outcome (a copy that fails shows nothing).
int copiesEnded();

} // namespace ClipboardPictures

} // namespace marovelle
