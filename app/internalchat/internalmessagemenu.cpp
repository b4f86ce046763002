#include "internalmessagemenu.h"

#include "internalchat/bubblerules.h"
#include "internalchat/internalchatviewmodel.h"

#include <optional>

using namespace Qt::StringLiterals;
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
    QVariantList items;
    for (const InternalBubbleRules::MenuItem& item : InternalBubbleRules::menu(*message, chat->myId())) {
        items.append(QVariantMap{{u"action"_s, InternalBubbleRules::actionName(item.action)},
                                 {u"title"_s, item.title},
                                 {u"symbol"_s, item.symbol},
                                 {u"destructive"_s, item.destructive}});
    }
    return items;
}

QStringList InternalMessageMenu::paletteTitles(InternalChatViewModel* chat, const QString& messageId)
{
    const std::optional<InternalMessage> message = messageOf(chat, messageId);
    return InternalBubbleRules::paletteTitles(message ? message->myReaction(chat->myId()) : std::nullopt);
}
