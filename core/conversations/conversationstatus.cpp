/*
 * Gives each status its Vietnamese display title; a value outside the three yields an empty
 * string, not a fallback title.
 */
#include "conversationstatus.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString title(ConversationStatus status)
{
    switch (status) {
    case ConversationStatus::Open: return u"Đang mở"_s;
    case ConversationStatus::Pending: return u"Đang chờ"_s;
    case ConversationStatus::Resolved: return u"Đã giải quyết"_s;
    }
    return {};
}

} // namespace marovelle
