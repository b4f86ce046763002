/*
 * Reduces a message and the member's id to the facts that decide its menu: image and caption count
 * only for type "image", and deleting needs a sender equal to myId.
 */
#include "internalmessagerows.h"

namespace marovelle {

ChatBubbleRules::MenuFacts InternalMessageRows::menuFacts(const InternalMessage& message, const QString& myId)
{
    ChatBubbleRules::MenuFacts facts;
    facts.gone = message.isDeleted();
    facts.isText = message.type == u"text";
    facts.hasImage = message.type == u"image" && !message.imageUrls().isEmpty();
    facts.hasCaption = message.type == u"image" && !message.content.isEmpty();
    facts.canDelete = message.senderId && *message.senderId == myId;
    facts.reactFirst = true;
    return facts;
}

} // namespace marovelle
