/*
 * Turns plain facts about a message into what its row shows and offers, keeping no state between
 * calls. menu() yields action keys that menuTitle() turns into texts. During a swipe dragOffset()
 * gives the row's offset, and repliesOnRelease() judges the offset at which it is let go.
 */
#include "chatbubblerules.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle::ChatBubbleRules {

Corners corners(bool mine, bool firstInRun, bool lastInRun, double wide, double tucked)
{
    const double top = firstInRun ? wide : tucked;
    const double bottom = lastInRun ? wide : tucked;
    // The order is top left, top right, bottom right, bottom left. My first bubble of a longer run
    // gets 19, 19, 5, 19 with the default radii.
    if (mine)
        return {wide, top, bottom, wide};
    return {top, wide, wide, bottom};
}

QStringList menu(const MenuFacts& facts)
{
    if (facts.gone)
        return {};
    QStringList actions;
    // A pending message loses only these two actions; copying and deleting depend on their own
    // facts.
    const bool reacts = !facts.pending && facts.canReact;
    const bool replies = !facts.pending && facts.canReply;
    if (reacts && facts.reactFirst)
        actions.append(u"react"_s);
    if (replies)
        actions.append(u"reply"_s);
    if (reacts && !facts.reactFirst)
        actions.append(u"react"_s);
    if (facts.isText)
        actions.append(u"copy"_s);
    if (facts.hasImage)
        actions.append(u"copyImage"_s);
    if (facts.hasCaption)
        actions.append(u"copyCaption"_s);
    if (facts.canDelete)
        actions.append(u"delete"_s);
    return actions;
}

QString menuTitle(const QString& action, const QString& deleteTitle)
{
    if (action == u"react")
        return u"Thả cảm xúc"_s;
    if (action == u"reply")
        return u"Trả lời"_s;
    if (action == u"copy")
        return u"Sao chép"_s;
    if (action == u"copyImage")
        return u"Sao chép ảnh"_s;
    if (action == u"copyCaption")
        return u"Sao chép chữ"_s;
    // An unknown key gives a null string.
    return action == u"delete" ? deleteTitle : QString();
}

QStringList paletteTitles(const QList<QString>& palette, const std::optional<QString>& myReaction)
{
    QStringList titles;
    for (const QString& emoji : palette)
        titles.append(myReaction == emoji ? emoji + u"  ✓"_s : emoji);
    return titles;
}

QStringList reactionTexts(const QList<std::pair<QString, int>>& grouped)
{
    QStringList texts;
    for (const auto& [emoji, count] : grouped)
        texts.append(count >= 2 ? emoji + QString::number(count) : emoji);
    return texts;
}

double dragOffset(double current, double dx, double dy, bool swipes)
{
    // A move of (30, 10) counts, as 10 * 1.5 = 15 is below 30; (30, 20) reaches 30 and is refused,
    // which leaves the row where it was.
    if (!swipes || dx <= 0 || std::abs(dy) * dominance >= std::abs(dx))
        return current;
    // The cap of 70 lies above the reply threshold of 55, so a row dragged to its limit still
    // replies.
    return std::min(dx, maxOffset);
}

bool repliesOnRelease(double offset)
{
    return offset >= replyThreshold;
}

} // namespace marovelle::ChatBubbleRules
