/*
 * Supplies the built-in statuses and reads a status from a service reply. The constants fill one
 * shared list, which the title lookup scans by key. The hash takes in the same fields as the
 * defaulted equality, so equal statuses hash alike.
 */
#include "orderstatus.h"

using namespace Qt::StringLiterals;

namespace marovelle {

const OrderStatus OrderStatus::pending{u"pending"_s, u"Chờ xử lý"_s, u"#f59e0b"_s, false, true};
const OrderStatus OrderStatus::paid{u"paid"_s, u"Đã thanh toán"_s, u"#10b981"_s, true, false};
const OrderStatus OrderStatus::confirmed{u"confirmed"_s, u"Đã xác nhận"_s, u"#3b82f6"_s, false, false};
const OrderStatus OrderStatus::preparing{u"preparing"_s, u"Đang chuẩn bị"_s, u"#8b5cf6"_s, false, false};
const OrderStatus OrderStatus::completed{u"completed"_s, u"Hoàn thành"_s, u"#16a34a"_s, false, false};
const OrderStatus OrderStatus::cancelled{u"cancelled"_s, u"Đã huỷ"_s, u"#ef4444"_s, true, false};

const QList<OrderStatus>& OrderStatus::defaults()
{
    // Copied from the constants at the first call; later calls return this same list.
    static const QList<OrderStatus> list{pending, paid, confirmed, preparing, completed, cancelled};
    return list;
}

QString OrderStatus::title(const QString& key)
{
    for (const OrderStatus& status : defaults()) {
        if (status.key == key)
            return status.name;
    }
    return key;
}

OrderStatus OrderStatus::fromJson(json::ObjectReader& reader)
{
    OrderStatus status;
    status.key = reader.required<QString>("key"_L1);
    // Set before the lenient reads, so that a reply without a name keeps the key.
    status.name = status.key;
    reader.lenient("name"_L1, status.name);
    reader.lenient("color"_L1, status.colorHex);
    reader.lenient("system"_L1, status.system);
    reader.lenient("initial"_L1, status.initial);
    return status;
}

size_t qHash(const OrderStatus& status, size_t seed) noexcept
{
    // A missing colour and an empty one are unequal but give the same string here; the has_value
    // flag keeps their hashes apart.
    return qHashMulti(seed, status.key, status.name, status.colorHex.value_or(QString()), status.colorHex.has_value(),
                      status.system, status.initial);
}

} // namespace marovelle
