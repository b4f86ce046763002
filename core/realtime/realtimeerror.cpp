/*
 * Turns a failure's kind into Vietnamese text; only a refusal adds its code, and the detail stays
 * out of the text.
 */
#include "realtimeerror.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString RealtimeError::message() const
{
    switch (m_kind) {
    case Kind::Rejected:
        return u"Máy chủ sự kiện từ chối kết nối (%1)"_s.arg(m_code);
    case Kind::BadURL:
        return u"Địa chỉ máy chủ sự kiện không hợp lệ"_s;
    case Kind::ConnectionLost:
        break;
    }
    return u"Mất kết nối với máy chủ sự kiện"_s;
}

} // namespace marovelle
