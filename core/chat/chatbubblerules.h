#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace marovelle {

// What a message row offers in either chat, decided without a screen: the bubble's corners, its context
// menu, the reaction palette's titles, the swipe that replies and the reaction pills. Each chat reads the
// facts off its own message; the screens only draw what comes out.
namespace ChatBubbleRules {

// The radii a bubble is drawn with.
constexpr double big = 19;
constexpr double small = 5;

struct Corners {
    double topLeft = big;
    double topRight = big;
    double bottomRight = big;
    double bottomLeft = big;
    bool operator==(const Corners&) const = default;
};

// Inner corners (facing the middle) are always wide; outer ones only where the run begins or ends. `mine`
// puts the bubble on the right.
Corners corners(bool mine, bool firstInRun, bool lastInRun, double wide = big, double tucked = small);

// What the menu of one message depends on.
struct MenuFacts {
    bool gone = false;       // deleted: no menu at all
    bool pending = false;    // not stored yet: nothing that needs its stored id
    bool canReply = true;
    bool canReact = true;
    bool isText = false;
    bool hasImage = false;
    bool hasCaption = false; // an image message's text
    bool canDelete = false;
    // The internal chat has always opened with the palette, the customer chat with the reply: each keeps the
    // order its members know.
    bool reactFirst = false;
};

// The menu's action keys in order: "react", "reply", "copy", "copyImage", "copyCaption", "delete".
QStringList menu(const MenuFacts& facts);
// The title of an action; the delete's is the chat's own (what deleting means differs between the chats).
QString menuTitle(const QString& action, const QString& deleteTitle);
inline bool isDestructive(const QString& action) { return action == u"delete"; }

// The palette's entries as titles, in its order: my reaction's entry carries "  ✓".
QStringList paletteTitles(const QList<QString>& palette, const std::optional<QString>& myReaction);

// One pill text per emoji of (emoji, count) pairs: the emoji, then the count when 2 or more.
QStringList reactionTexts(const QList<std::pair<QString, int>>& grouped);

// Swipe to reply, in points.
constexpr double dragStart = 24;
constexpr double dominance = 1.5;
constexpr double maxOffset = 70;
constexpr double replyThreshold = 55;

// The row's offset after a drag moved to (dx, dy) from its start; `current` when the move does not count (a
// row that offers no reply, a move to the left, or one not clearly horizontal).
double dragOffset(double current, double dx, double dy, bool swipes);
bool repliesOnRelease(double offset);

} // namespace ChatBubbleRules

} // namespace marovelle
