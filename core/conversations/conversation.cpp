/*
 * Names a conversation even when its record has neither contact name nor phone.
 */
#include "conversation.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString Conversation::displayName() const
{
    if (contactName && !contactName->isEmpty())
        return *contactName;
    if (contactPhone)
        return *contactPhone;
    return u"Khách hàng"_s;
}

} // namespace marovelle
