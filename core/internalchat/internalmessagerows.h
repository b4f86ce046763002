#pragma once

#include "internalmessage.h"
#include "chat/chatbubblerules.h"

namespace marovelle {

// What the internal chat's message menu offers.
class InternalMessageRows {
public:
    // The menu: none for a deleted message, the palette before the reply, the copies the message has
    // something for, and delete on one's own messages only.
    static ChatBubbleRules::MenuFacts menuFacts(const InternalMessage& message, const QString& myId);
    static inline const QString deleteTitle = QStringLiteral("Xóa tin của bạn");

    InternalMessageRows() = delete;
};

} // namespace marovelle
