/*
 * Holds the composer's text decisions as pure functions of their arguments, with no state and no
 * clock of their own, so the caller supplies the time for a photo's name.
 */
#include "chatcomposerrules.h"

using namespace Qt::StringLiterals;

namespace marovelle {

bool ChatComposerRules::canSend(const QString& draft)
{
    return !draft.trimmed().isEmpty();
}

QString ChatComposerRules::replyTitle(const Message& quoted, const QString& displayName)
{
    QString name;
    // Tested first, so a sender name carried by the shop's own message is not used.
    if (quoted.isFromAgent())
        name = u"chính bạn"_s;
    else if (quoted.metadata && quoted.metadata->senderName)
        name = *quoted.metadata->senderName;
    else
        name = displayName;
    return u"Đang trả lời "_s + name;
}

QString ChatComposerRules::replyPreview(const Message& quoted)
{
    if (quoted.messageType == u"text") {
        QString line = quoted.content;
        // One line: the bar is one line tall and a line break would hide the rest.
        for (QChar& c : line) {
            // Characters are swapped one for one, so the length stays the same and "\r\n" becomes
            // two spaces.
            if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                c = u' ';
        }
        return line;
    }
    if (quoted.messageType == u"image")
        return u"[Hình ảnh]"_s;
    return u"[Tệp đính kèm]"_s;
}

QString ChatComposerRules::photoFileName(const QDateTime& now)
{
    // Fractions of a second are dropped: 1700000000.9 s gives "photo-1700000000.jpg".
    return u"photo-"_s + QString::number(now.toSecsSinceEpoch()) + u".jpg"_s;
}

} // namespace marovelle
