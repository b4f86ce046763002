/*
 * Turns a call log record into the words the screens show. The direction picks the set of status
 * titles, and both the display name and the call-back check rest on CallNumber::dialable(), so a
 * number shown spaced is also one that can be called back.
 */
#include "calllogitem.h"

#include "callnumber.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString callLogStatusTitle(CallLogStatus status)
{
    switch (status) {
    case CallLogStatus::Waiting: return u"Đang chờ hỗ trợ"_s;
    case CallLogStatus::InProgress: return u"Đang hỗ trợ"_s;
    case CallLogStatus::Completed: return u"Đã hỗ trợ thành công"_s;
    case CallLogStatus::Unsupported: return u"Không được hỗ trợ"_s;
    }
    return {};
}

QString CallLogItem::statusTitle() const
{
    if (!isOutgoing())
        return callLogStatusTitle(status);
    switch (status) {
    case CallLogStatus::Waiting:
    case CallLogStatus::InProgress: return u"Đang gọi"_s;
    case CallLogStatus::Completed: return u"Đã gọi"_s;
    case CallLogStatus::Unsupported: return u"Không liên lạc được"_s;
    }
    return {};
}

bool CallLogItem::canCallBack() const
{
    return CallNumber::dialable(customerPhone).has_value();
}

QString CallLogItem::displayName() const
{
    if (customerName && !customerName->isEmpty())
        return *customerName;
    if (!customerPhone || customerPhone->isEmpty())
        return u"Khách ẩn số"_s;
    // "+84 900 000 000" becomes 0900000000 and is shown as "0900 000 000"; a foreign number falls
    // through and is shown as stored.
    if (const auto number = CallNumber::dialable(customerPhone))
        return CallNumber::pretty(*number);
    return *customerPhone;
}

} // namespace marovelle
