/*
 * Finds a message by its id in the chat and asks ChatBubbleRules for its menu and its palette
 * titles. Both work on a copy of the message and still answer when the chat or the message is
 * gone: with an empty menu, or with titles for no reaction of mine.
 */
#include "internalmessagemenu.h"

#include "chatkit/chatkittypes.h"
#include "internalchat/internalchatviewmodel.h"
#include "internalchat/internalmessagerows.h"

#include <optional>

using namespace marovelle;

namespace {

std::optional<InternalMessage> messageOf(InternalChatViewModel* chat, const QString& id)
{
    if (!chat)
        return std::nullopt;
    for (const InternalMessage& m : chat->messages()) {
        if (m.id == id)
            return m;
    }
    return std::nullopt;
}

} // namespace

QVariantList InternalMessageMenu::items(InternalChatViewModel* chat, const QString& messageId)
{
    const std::optional<InternalMessage> message = messageOf(chat, messageId);
    if (!message)
        return {};
    // A found message proves the chat is not null, so myId() needs no check of its own.
    const QStringList actions = ChatBubbleRules::menu(InternalMessageRows::menuFacts(*message, chat->myId()));
    return ChatKit::menuItems(actions, InternalMessageRows::deleteTitle);
}

QStringList InternalMessageMenu::paletteTitles(InternalChatViewModel* chat, const QString& messageId)
{
    const std::optional<InternalMessage> message = messageOf(chat, messageId);
    return ChatBubbleRules::paletteTitles(InternalReaction::palette(),
                                          message ? message->myReaction(chat->myId()) : std::nullopt);
}
