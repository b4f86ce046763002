#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace marovelle {
class InternalChatViewModel;
}

// A loaded message's long-press menu and reaction palette as the bubble reads them, the message found by its
// id in the chat's messages. What the menu holds is decided by ChatBubbleRules, as the rows' "menuActions"
// also carry it.
namespace InternalMessageMenu {

// {action, title, destructive} each; empty for a message the chat does not hold (or no chat).
QVariantList items(marovelle::InternalChatViewModel* chat, const QString& messageId);
// The palette entries' titles, my reaction's marked.
QStringList paletteTitles(marovelle::InternalChatViewModel* chat, const QString& messageId);

} // namespace InternalMessageMenu
