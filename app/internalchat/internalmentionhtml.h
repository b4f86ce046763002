#pragma once

#include <QString>
#include <QVariantList>

// A message's content as the bubble shows it with its mentions highlighted. QML hands the mentions as it holds
// them, {userId, name} each; the styling itself is core/internalchat's MentionStyle.
namespace InternalMentionHtml {

// The content as rich text, every character of the message escaped; empty when nothing is highlighted (show
// the content as plain text then).
QString of(const QString& content, const QVariantList& mentions, bool mine, const QString& myId);

} // namespace InternalMentionHtml
