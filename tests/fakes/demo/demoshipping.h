#pragma once

#include "demoorders.h"

namespace marovelle::fakes {

class FakeService;

// The courier of the try-out's own workspace: two shipping channels, three quotes for any address (one
// without a delivery estimate), and bookings and cancellations that set the order's shipment in the list.
class DemoShipping {
public:
    static void install(FakeService& service, std::shared_ptr<DemoOrderBook> book);

    DemoShipping() = delete;
};

} // namespace marovelle::fakes
