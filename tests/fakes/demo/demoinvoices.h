#pragma once

namespace marovelle::fakes {

class FakeService;

// The e-invoices of the try-out: "Tiệm Bánh Lan" has one MISA channel with about 80 items at 8 % and 10 %;
// two tax codes are known to the lookup ("0312345678" active, "0109876543" no longer active); invoices are
// made as drafts and a repeated request id answers with the first invoice, marked duplicate.
class DemoInvoices {
public:
    static constexpr int itemCount = 80;

    static void install(FakeService& service);

    DemoInvoices() = delete;
};

} // namespace marovelle::fakes
