/*
 * Decides what one message row offers and how it follows a swipe, as pure functions of their
 * arguments that keep no state. A drag passes through dragOffset, whose result is the offset that
 * repliesOnRelease later judges.
 */
#include "bubblerules.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle::InternalBubbleRules {

QList<MenuItem> menu(const InternalMessage& message, const QString& myId)
{
    if (message.isDeleted())
        return {};
    QList<MenuItem> items{{MenuAction::React, u"Thả cảm xúc"_s, u"face.smiling"_s},
                          {MenuAction::Reply, u"Trả lời"_s, u"arrowshape.turn.up.left"_s}};
    if (message.type == u"text")
        items.append({MenuAction::Copy, u"Sao chép"_s, u"doc.on.doc"_s});
    // An image message can gain two copy entries, one for its pictures and one for its caption,
    // since each depends only on its own content being present.
    if (message.type == u"image" && !message.imageUrls().isEmpty())
        items.append({MenuAction::CopyImage, u"Sao chép ảnh"_s, u"photo.on.rectangle"_s});
    if (message.type == u"image" && !message.content.isEmpty())
        items.append({MenuAction::CopyCaption, u"Sao chép chữ"_s, u"doc.on.doc"_s});
    // A message without a sender id never counts as one's own, so it gets no delete entry. The
    // trailing true marks the entry as destructive.
    if (message.senderId && *message.senderId == myId)
        items.append({MenuAction::Delete, u"Xóa tin của bạn"_s, u"trash"_s, true});
    return items;
}

QString actionName(MenuAction action)
{
    switch (action) {
    case MenuAction::React: return u"react"_s;
    case MenuAction::Reply: return u"reply"_s;
    case MenuAction::Copy: return u"copy"_s;
    case MenuAction::CopyImage: return u"copyImage"_s;
    case MenuAction::CopyCaption: return u"copyCaption"_s;
    // Leaves the switch for the return below it, so the function returns a string on every path.
    case MenuAction::Delete: break;
    }
    return u"delete"_s;
}

QStringList paletteTitles(const std::optional<QString>& myReaction)
{
    QStringList titles;
    // An empty optional equals no emoji, so without a reaction of mine no title gets the tick.
    for (const QString& emoji : InternalReaction::palette())
        titles.append(myReaction == emoji ? emoji + u"  ✓"_s : emoji);
    return titles;
}

double dragOffset(double current, double dx, double dy, bool deleted, bool system)
{
    // With dominance 1.5, a move of (40, 20) counts because 30 is below 40, while (40, 30) gives
    // 45 and leaves the offset as it was. A tie is rejected too.
    if (deleted || system || dx <= 0 || std::abs(dy) * dominance >= std::abs(dx))
        return current;
    return std::min(dx, maxOffset);
}

bool repliesOnRelease(double offset)
{
    // The threshold itself counts: 55 replies. The cap of 70 lies above it, so a row dragged to
    // its limit still replies.
    return offset >= replyThreshold;
}

} // namespace marovelle::InternalBubbleRules
