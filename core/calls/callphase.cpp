/*
 * Gives a phase its fixed English name and turns a failure's cause and code into the Vietnamese
 * text for the user. The checks in message() run from specific to general and the first match
 * wins, so their order decides the text.
 */
#include "callphase.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString CallPhase::name() const
{
    switch (m_kind) {
    case Kind::Failed: return u"failed"_s;
    case Kind::Connecting: return u"connecting"_s;
    case Kind::Calling: return u"calling"_s;
    case Kind::Ringing: return u"ringing"_s;
    case Kind::Connected: return u"connected"_s;
    case Kind::Ended: return u"ended"_s;
    }
    return {};
}

QString CallPhase::message(const QString& cause, int code)
{
    const QString network = u"Không kết nối được tổng đài. Kiểm tra mạng rồi thử lại."_s;
    const QString account = u"Extension hoặc mật khẩu tổng đài không đúng. Kiểm tra trong Hồ sơ → Cuộc gọi."_s;
    // Tested before the codes: here 0 means no answer code came, which is put down to the network,
    // while any other code blames the account.
    if (cause == u"registration"_s)
        return code == 0 ? network : account;
    if (code == 401 || code == 403)
        return account;
    if (cause == u"nomicrophone"_s)
        return u"Không tìm thấy micro trên máy này. Hãy cắm micro hoặc tai nghe có micro rồi gọi lại."_s;
    if (cause == u"getusermediafailed"_s)
        return u"Hệ thống âm thanh của máy không cho dùng micro. Hãy kiểm tra micro trong cài đặt âm thanh "
               u"của máy (PulseAudio hoặc PipeWire) rồi gọi lại."_s;
    // Codes come before the causes below: 486 with cause "Busy" gives the busy text, and only a
    // code not listed here gets the "rejected" one.
    switch (code) {
    case 404: return u"Số điện thoại không hợp lệ."_s;
    case 480:
    case 503: return u"Tổng đài chưa sẵn sàng. Thử lại sau."_s;
    case 484: return u"Số điện thoại không đầy đủ."_s;
    case 486:
    case 600: return u"Số máy đang bận."_s;
    default: break;
    }
    if (cause == u"Rejected"_s || cause == u"Busy"_s)
        return u"Cuộc gọi bị từ chối."_s;
    if (cause == u"Connection Error"_s)
        return network;
    // An empty cause with code 500 reads "Không gọi được (lỗi 500)."; otherwise the cause itself
    // is shown.
    const QString detail = cause.isEmpty() ? u"lỗi "_s + QString::number(code) : cause;
    return u"Không gọi được ("_s + detail + u")."_s;
}

} // namespace marovelle
