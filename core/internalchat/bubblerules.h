#pragma once

#include "internalmessage.h"

namespace marovelle {

// The rules of one message row of the internal chat: its context menu, the reaction palette and the swipe
// that replies.
namespace InternalBubbleRules {

enum class MenuAction { React, Reply, Copy, CopyImage, CopyCaption, Delete };

struct MenuItem {
    MenuAction action;
    QString title;
    QString symbol;
    bool destructive = false;
    bool operator==(const MenuItem&) const = default;
};

// The menu of a message, in its order; none at all for a deleted message.
QList<MenuItem> menu(const InternalMessage& message, const QString& myId);
QString actionName(MenuAction action);

// The palette entries' titles, in the palette's order: my reaction's entry carries "  ✓".
QStringList paletteTitles(const std::optional<QString>& myReaction);

// Swipe to reply, in points.
constexpr double dragStart = 24;
constexpr double dominance = 1.5;
constexpr double maxOffset = 70;
constexpr double replyThreshold = 55;

// The row's offset after a drag moved to (dx, dy) from its start; `current` when the move does not count (a
// deleted or system message, a move to the left, or one not clearly horizontal).
double dragOffset(double current, double dx, double dy, bool deleted, bool system);
bool repliesOnRelease(double offset);

} // namespace InternalBubbleRules

} // namespace marovelle
