#pragma once

#include "orderoption.h"
#include "paymentqr.h"
#include "product.h"
#include "shippinginfo.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace marovelle {

// One order as the service reports it (the list, one order, a status change, payment, shipping). Only its id
// is required: every other field takes a default when missing, null or mistyped (an amount sent as text is 0,
// a bad date is absent, a failing QR or shipment is absent), and bad lines or options are left out with one
// warning per list, so an odd order still shows.
struct OrderDetail {
    struct Line {
        std::optional<QString> productId; // a line need not name a catalogue product
        QString productNameSnapshot = QStringLiteral("Sản phẩm");
        double unitPriceSnapshot = 0;
        int quantity = 1; // never below 1
        QList<Topping> toppingSelections;

        bool operator==(const Line&) const = default;

        static Line fromJson(json::ObjectReader& reader);
        void toJson(QJsonObject& out, json::Keys keys) const; // decode only, never defined
    };

    QString id;
    QString orderNumber;
    QString status = QStringLiteral("pending"); // a status key
    QList<Line> lineItems;
    double discountAmount = 0;
    double total = 0;
    std::optional<QString> note;
    std::optional<QString> conversationId;
    std::optional<QString> customerName;  // the service's snapshot at ordering time
    std::optional<QString> customerPhone; // likewise
    double subtotal = 0;
    std::optional<QDateTime> createdAt;
    std::optional<QString> orderType; // an OrderType raw value, or whatever the service sent
    QList<OrderOptionValue> options;
    std::optional<QString> paymentCode;
    std::optional<PaymentQR> paymentQr;
    std::optional<QString> chatConversationId; // the customer chat the order's payment QR goes to
    std::optional<QString> origin;
    std::optional<QDateTime> paidAt;
    std::optional<ShippingInfo> shipping;
    std::optional<QString> customerId;

    bool operator==(const OrderDetail&) const = default;

    bool isPending() const;
    // The name snapshot when not empty, else the phone snapshot (even empty), else "Khách vãng lai".
    QString customerDisplay() const;

    static OrderDetail fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const; // decode only, never defined
};

} // namespace marovelle
