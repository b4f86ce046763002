#pragma once

#include "orderdetail.h"

#include <QString>

#include <optional>

namespace marovelle {

// What a screen opened from the order list (the order detail) asks of it: the list's copy of an order, shown
// until a fresh one comes; the order as it is after the screen changed it, which the list takes in place of its
// row; and a reload after a change whose effect on the list the screen cannot tell (a booking, a cancellation).
class ListedOrders {
public:
    virtual ~ListedOrders() = default;

    virtual std::optional<OrderDetail> listed(const QString& id) const = 0;
    // An order changed elsewhere: its row, if listed, is replaced, or leaves a list filtered by another status.
    virtual void changed(const OrderDetail& updated) = 0;
    virtual void startReload() = 0;
};

} // namespace marovelle
