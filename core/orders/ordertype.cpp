/*
 * Ties each order type to its raw text and to its Vietnamese title. The way back from raw text
 * tries the types of allCases in turn, so a type left out of that list is never recognised and
 * gets no title.
 */
#include "ordertype.h"

using namespace Qt::StringLiterals;

namespace marovelle::orderType {

QList<OrderType> allCases()
{
    return {OrderType::DineIn, OrderType::Pickup, OrderType::Delivery};
}

QString rawValue(OrderType type)
{
    switch (type) {
    case OrderType::DineIn: return u"dine_in"_s;
    case OrderType::Pickup: return u"pickup"_s;
    case OrderType::Delivery: return u"delivery"_s;
    }
    // Reached only by a value outside the enum, which gives an empty string.
    return {};
}

QString title(OrderType type)
{
    switch (type) {
    case OrderType::DineIn: return u"Tại bàn"_s;
    case OrderType::Pickup: return u"Đến lấy"_s;
    case OrderType::Delivery: return u"Giao hàng"_s;
    }
    return {};
}

std::optional<OrderType> fromRaw(const QString& raw)
{
    for (OrderType type : allCases()) {
        if (rawValue(type) == raw)
            return type;
    }
    return std::nullopt;
}

std::optional<QString> titleOf(const std::optional<QString>& raw)
{
    if (!raw)
        return std::nullopt;
    if (const auto type = fromRaw(*raw))
        return title(*type);
    return std::nullopt;
}

} // namespace marovelle::orderType
