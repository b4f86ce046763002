/*
 * Gives each refusal kind its Vietnamese message; a value outside the enum yields an empty string.
 */
#include "siperror.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString SipError::message() const
{
    switch (m_kind) {
    case Kind::NotRegistered: return u"Chưa kết nối tổng đài"_s;
    case Kind::InvalidTarget: return u"Số gọi không hợp lệ"_s;
    case Kind::UnsafeMessage: return u"Gói SIP không hợp lệ"_s;
    }
    return {};
}

} // namespace marovelle
