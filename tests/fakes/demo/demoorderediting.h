#pragma once

#include "democustomers.h"
#include "demoorders.h"

namespace marovelle::fakes {

class FakeService;

// The order form of the try-out's own workspace: the bakery's catalogue (toppings, a few products no longer
// sold), its order options (delivery time, table, a required choice, a gift flag), the customer search over
// the demo customers, an AI draft of two products for any message, and created and updated orders that join
// the order list, with the service's message for the customer in the reply (posting it into the chat is the
// demo conversations' route). An order for a customer of the register keeps that customer's name and phone as
// they stand when it is saved (`customers`), as the service's snapshots do. Installs the courier routes too.
class DemoOrderEditing {
public:
    static void install(FakeService& service, std::shared_ptr<DemoOrderBook> book, DemoCustomerLookup customers = {});

    DemoOrderEditing() = delete;
};

} // namespace marovelle::fakes
