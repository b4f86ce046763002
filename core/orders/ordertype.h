#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace marovelle {

// How the customer receives an order. Orders keep the raw text, so an unknown type from the service
// survives in the record and simply has no title.
enum class OrderType { DineIn, Pickup, Delivery };

namespace orderType {

// In the order of the type picker.
QList<OrderType> allCases();
QString rawValue(OrderType type);
QString title(OrderType type);
// Exactly "dine_in", "pickup" or "delivery"; any other text (other letter cases too) gives nothing.
std::optional<OrderType> fromRaw(const QString& raw);
std::optional<QString> titleOf(const std::optional<QString>& raw);

} // namespace orderType

} // namespace marovelle
