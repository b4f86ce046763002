#include "printerror.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString PrintError::message() const
{
    if (m_kind == Kind::Connection)
        return u"Không in được: "_s + m_detail;
    // This program runs on a computer, not a phone: the hint names the computer.
    return u"Không kết nối được máy in (quá thời gian). Kiểm tra máy in đã bật và cùng mạng Wi-Fi với máy tính."_s;
}

} // namespace marovelle
