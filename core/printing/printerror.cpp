/*
 * Turns Qt socket errors into Vietnamese explanations and puts together the full text the user
 * sees.
 */
#include "printerror.h"

using namespace Qt::StringLiterals;

namespace marovelle {

// Each detail is the second half of a sentence: it starts in lower case because message() puts
// "Không in được: " before it.
PrintError PrintError::socket(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return connection(u"máy in từ chối kết nối. Kiểm tra địa chỉ IP và cổng (thường là 9100)."_s);
    case QAbstractSocket::RemoteHostClosedError:
        return connection(u"máy in ngắt kết nối giữa chừng. Kiểm tra máy in còn giấy và không báo lỗi, rồi in lại."_s);
    case QAbstractSocket::HostNotFoundError:
        return connection(u"không tìm thấy máy in theo địa chỉ này."_s);
    // A timeout reported by the socket itself is still of kind Connection; Kind::Timeout comes
    // only from timeout().
    case QAbstractSocket::SocketTimeoutError:
        return connection(u"máy in không trả lời kịp."_s);
    case QAbstractSocket::NetworkError:
        return connection(u"không tới được máy in qua mạng. Kiểm tra máy in đã bật và cùng mạng với máy tính."_s);
    case QAbstractSocket::SocketAccessError:
        return connection(u"máy tính không cho mở kết nối tới máy in."_s);
    case QAbstractSocket::SocketResourceError:
        return connection(u"máy tính không mở thêm được kết nối mạng."_s);
    case QAbstractSocket::UnsupportedSocketOperationError:
        return connection(u"máy tính này không kết nối được tới loại địa chỉ này."_s);
    // Other errors show their Qt number, so the text still tells them apart: AddressInUseError
    // gives "mã 8".
    default:
        return connection(u"lỗi kết nối mạng (mã %1)."_s.arg(int(error)));
    }
}

QString PrintError::message() const
{
    // Only a connection failure uses the detail; a timeout has an empty one and gets a fixed text.
    if (m_kind == Kind::Connection)
        return u"Không in được: "_s + m_detail;
    // This program runs on a computer, not a phone: the hint names the computer.
    return u"Không kết nối được máy in (quá thời gian). Kiểm tra máy in đã bật và cùng mạng Wi-Fi với máy tính."_s;
}

} // namespace marovelle
