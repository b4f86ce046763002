#pragma once

#include "demoorders.h"

namespace marovelle::fakes {

class FakeService;

// The order form of the try-out's own workspace: the bakery's catalogue (toppings, a few products no longer
// sold), its order options (delivery time, table, a required choice, a gift flag), the customer search over
// the demo customers, an AI draft of two products for any message, and created and updated orders that join
// the order list, with the service's message for the customer in the reply (posting it into the chat is the
// demo conversations' route). Installs the courier routes too.
class DemoOrderEditing {
public:
    static void install(FakeService& service, std::shared_ptr<DemoOrderBook> book);

    DemoOrderEditing() = delete;
};

} // namespace marovelle::fakes
