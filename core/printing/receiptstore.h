#pragma once

#include "foundation/json.h"

#include <QObject>

namespace marovelle {

// The shop header of a workspace's receipts. Every key is required when read back.
struct ReceiptStore {
    Q_GADGET
    // The shop fields of the settings screen, read by key (each set through the settings controller).
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QString phone MEMBER phone)
    Q_PROPERTY(QString footer MEMBER footer)

public:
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
