#pragma once

#include "foundation/json.h"

namespace marovelle {

// The shop header of a workspace's receipts. Every key is required when read back.
struct ReceiptStore {
    QString name;    // the receipt's title
    QString address;
    QString phone;   // printed after "ĐT: "
    QString footer = QStringLiteral("Cảm ơn quý khách!");

    bool operator==(const ReceiptStore&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("name", &ReceiptStore::name), json::field("address", &ReceiptStore::address),
                          json::field("phone", &ReceiptStore::phone), json::field("footer", &ReceiptStore::footer)};
    }
};

} // namespace marovelle
