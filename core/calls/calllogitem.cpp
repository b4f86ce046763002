#include "calllogitem.h"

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

} // namespace marovelle
