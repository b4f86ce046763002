#pragma once

#include "orderdetail.h"

#include <QString>

#include <optional>

namespace marovelle {

// What a screen opened from the order list (the order detail) asks of it: the list's copy of an order, shown
// until a fresh one comes, and a reload after the screen changed an order, as after any change made elsewhere.
class ListedOrders {
public:
    virtual ~ListedOrders() = default;

    virtual std::optional<OrderDetail> listed(const QString& id) const = 0;
    virtual void startReload() = 0;
};

} // namespace marovelle
