#pragma once

#include "internalmessage.h"

#include <QColor>

namespace marovelle {

// How a highlighted mention looks: in the member's own bubble every mention is white on translucent white;
// in a colleague's bubble a mention of the member is orange, any other blue.
enum class MentionTone { Mine, MentionsMe, Other };

// One run of characters (UTF-16 positions of the message text) drawn as a mention.
struct MentionSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    MentionTone tone = MentionTone::Other;
    bool operator==(const MentionSpan&) const = default;
};

// The mention runs of a message, drawn over its plain text: what an internal chat bubble highlights.
namespace MentionStyle {

// Every occurrence of "@" + name of each stored mention, compared exactly (case and accents count); where two
// mentions overlap the later one in the list wins. Runs come out in text order, adjacent runs of one tone
// merged. The names come from the message alone, never from the chat's members.
QList<MentionSpan> spans(const QString& text, const QList<InternalMessage::Mention>& mentions, bool mine,
                         const QString& myId);

QColor textColor(MentionTone tone);
QColor backgroundColor(MentionTone tone);

} // namespace MentionStyle

} // namespace marovelle
