/*
 * Reads what the chat shows of a message out of its optional fields: pictures, a one-line preview,
 * a user's reaction and mentions. A missing field is no error; it gives an empty list, a fallback
 * text or a plain no.
 */
#include "internalmessage.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QList<QString> InternalMessage::imageUrls() const
{
    if (type != u"image")
        return {};
    // The list wins over the single address, which is not added to it: a list of three plus
    // mediaUrl gives three.
    if (mediaUrls && !mediaUrls->isEmpty())
        return *mediaUrls;
    if (mediaUrl)
        return {*mediaUrl};
    return {};
}

QString InternalMessage::previewText() const
{
    // Comes first, so a deleted message of whatever type reveals nothing of its content here.
    if (isDeleted())
        return {};
    if (type == u"image") {
        const qsizetype count = imageUrls().size();
        // No address and one address read the same; three give "📷 3 hình ảnh".
        return count < 2 ? u"📷 Hình ảnh"_s : u"📷 %1 hình ảnh"_s.arg(count);
    }
    if (type == u"file")
        return u"📎 "_s + fileName.value_or(u"Tệp đính kèm"_s);
    if (type == u"reminder")
        return u"⏰ "_s + (reminder ? reminder->title : content);
    return content;
}

std::optional<QString> InternalMessage::myReaction(const QString& userId) const
{
    if (!reactions)
        return std::nullopt;
    // The first reaction listing the user is the answer, even if a later one lists them too.
    for (const Reaction& reaction : *reactions) {
        if (reaction.userIds.contains(userId))
            return reaction.emoji;
    }
    return std::nullopt;
}

bool InternalMessage::isMentioning(const QString& userId) const
{
    if (!mentions)
        return false;
    return std::any_of(mentions->cbegin(), mentions->cend(), [&](const Mention& m) { return m.userId == userId; });
}

namespace InternalReaction {

const QList<QString>& palette()
{
    // Built once, on first use; a function-local static is safe from any thread.
    static const QList<QString> emoji{u"\U0001F44D"_s, u"\u2764\uFE0F"_s, u"\U0001F602"_s, u"\U0001F62E"_s,
                                      u"\U0001F622"_s, u"\U0001F64F"_s, u"\U0001F525"_s, u"\U0001F389"_s};
    return emoji;
}

} // namespace InternalReaction

} // namespace marovelle
