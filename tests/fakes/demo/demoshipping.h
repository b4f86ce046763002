#pragma once

#include "demoorders.h"

namespace marovelle::fakes {

class FakeService;

// The courier of the try-out's own workspace: its two shipping channels, AllinGo and Ahamove, three quotes for
// any address (Ahamove's two, AllinGo's one without a delivery estimate; a chosen channel quotes alone), and
// bookings and cancellations that set the order's shipment in the list.
class DemoShipping {
public:
    static void install(FakeService& service, std::shared_ptr<DemoOrderBook> book);

    DemoShipping() = delete;
};

} // namespace marovelle::fakes
