#pragma once

#include <QString>

namespace marovelle::fakes {

class FakeService;

// The orders of the try-out: each workspace's statuses ("Cửa hàng Phố Huế" has a workflow of its own) and
// about 60 orders of "Tiệm Bánh Lan" over six statuses and the last 40 days, with toppings, options, the
// three order types, payment codes, one payment QR and one order with the courier. The list honours its
// query (page, limit, status, sort, search, from) and status changes are kept for the run.
class DemoOrders {
public:
    static constexpr int ownOrderCount = 60;

    static void install(FakeService& service);

    DemoOrders() = delete;
};

} // namespace marovelle::fakes
