#pragma once

// What the service relays between the invoice sheet and MISA meInvoice: channels, the item catalogue, the
// tax-code lookup and the draft invoice. Channels and the invoice result are strict; the catalogue and the
// lookup survive any odd field.

#include "foundation/json.h"

#include <QObject>

#include <optional>

namespace marovelle {

// A MISA channel connected to the workspace. Strict: a channel without a text id and name fails the list.
struct MisaChannel {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)

public:
    QString id;
    QString name;

    bool operator==(const MisaChannel&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &MisaChannel::id), json::field("name", &MisaChannel::name)};
    }
};

// One item of a channel's catalogue. Only the text id is required; every other field keeps its default when
// missing, null or mistyped, and the VAT rate is 10 (percent) only then: a rate of 0 stays 0.
struct MisaItem {
    QString id;
    std::optional<QString> code;
    QString name;
    std::optional<QString> unit;
    double price = 0;
    double vatRate = 10;
    std::optional<QString> group;

    bool operator==(const MisaItem&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &MisaItem::id),           json::lenient("code", &MisaItem::code),
                          json::lenient("name", &MisaItem::name),     json::lenient("unit", &MisaItem::unit),
                          json::lenient("price", &MisaItem::price),   json::lenient("vatRate", &MisaItem::vatRate),
                          json::lenient("group", &MisaItem::group)};
    }
};

// The catalogue reply: items that do not decode are left out with one warning.
struct MisaItemsResponse {
    QList<MisaItem> items;

    static MisaItemsResponse fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const; // decode only, never defined
};

// A business looked up by its tax code. Lenient field by field; a status code sent as an integer becomes
// its decimal text (0 -> "0").
struct TaxLookup {
    bool found = false;
    std::optional<QString> name;
    std::optional<QString> address;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> statusCode;
    std::optional<QString> activeStatus; // the registration status in words

    bool operator==(const TaxLookup&) const = default;

    // Any status code but "00" means the business is not active; no code says nothing.
    bool isInactive() const { return statusCode && *statusCode != QLatin1StringView("00"); }

    static TaxLookup fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const; // decode only, never defined
};

// The buyer printed on the invoice. All eight keys always go out, empty texts included: which of them a
// kind uses is the invoice form's business.
struct InvoiceBuyer {
    enum class Kind { Personal, Business };

    Kind type = Kind::Personal;
    QString name;
    QString email;
    QString phone;
    QString idCard; // a person's citizen ID card number
    QString taxId;  // a business's tax code
    QString companyName;
    QString address;

    bool operator==(const InvoiceBuyer&) const = default;

    static QString kindText(Kind kind);
    static std::optional<Kind> kindFrom(QStringView text); // exact match only

    static InvoiceBuyer fromJson(json::ObjectReader& reader); // encode only, never defined
    void toJson(QJsonObject& out, json::Keys keys) const;
};

// One line of the invoice; its id is the catalogue item's id. All seven keys always go out.
struct InvoiceLine {
    QString id;
    QString code;
    QString name;
    QString unit;
    double quantity = 1;
    double unitPrice = 0;
    double vatRate = 10;

    bool operator==(const InvoiceLine&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &InvoiceLine::id),
                          json::field("code", &InvoiceLine::code),
                          json::field("name", &InvoiceLine::name),
                          json::field("unit", &InvoiceLine::unit),
                          json::field("quantity", &InvoiceLine::quantity),
                          json::field("unitPrice", &InvoiceLine::unitPrice),
                          json::field("vatRate", &InvoiceLine::vatRate)};
    }
};

// Sale before VAT, the VAT and the grand total of the lines; computed here, never sent.
struct InvoiceTotals {
    Q_GADGET
    Q_PROPERTY(double sale MEMBER sale)
    Q_PROPERTY(double vat MEMBER vat)
    Q_PROPERTY(double total MEMBER total)

public:
    double sale = 0;
    double vat = 0;
    double total = 0;

    bool operator==(const InvoiceTotals&) const = default;
};

// The body of invoice creation. An absent id is left out, never sent as null; the request id is the
// idempotency key that a retry repeats.
struct CreateInvoiceRequest {
    std::optional<QString> conversationId;
    std::optional<QString> customerId;
    QString requestId;
    InvoiceBuyer buyer;
    QList<InvoiceLine> lines;

    static constexpr auto fields()
    {
        return std::tuple{json::field("conversationId", &CreateInvoiceRequest::conversationId),
                          json::field("customerId", &CreateInvoiceRequest::customerId),
                          json::field("requestId", &CreateInvoiceRequest::requestId),
                          json::field("buyer", &CreateInvoiceRequest::buyer),
                          json::field("lines", &CreateInvoiceRequest::lines)};
    }
};

// The reply of invoice creation; strict. `duplicate` says the request id had already made an invoice.
struct InvoiceResult {
    struct Info {
        struct Totals {
            std::optional<double> sale;
            std::optional<double> vat;
            std::optional<double> total;

            bool operator==(const Totals&) const = default;

            static constexpr auto fields()
            {
                return std::tuple{json::field("sale", &Totals::sale), json::field("vat", &Totals::vat),
                                  json::field("total", &Totals::total)};
            }
        };

        std::optional<QString> id;
        std::optional<QString> status;
        std::optional<QString> misaRefId; // the draft's reference at MISA, shown to the user
        std::optional<Totals> totals;
        std::optional<QString> error;

        bool operator==(const Info&) const = default;

        static constexpr auto fields()
        {
            return std::tuple{json::field("id", &Info::id), json::field("status", &Info::status),
                              json::field("misaRefId", &Info::misaRefId), json::field("totals", &Info::totals),
                              json::field("error", &Info::error)};
        }
    };

    std::optional<bool> duplicate;
    Info invoice;

    bool operator==(const InvoiceResult&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("duplicate", &InvoiceResult::duplicate),
                          json::field("invoice", &InvoiceResult::invoice)};
    }
};

} // namespace marovelle
