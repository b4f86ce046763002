#pragma once

#include "customers/customfieldvalue.h"
#include "ordertype.h"

#include <QList>
#include <QTimeZone>

#include <optional>

namespace marovelle {

// The value of one order option: a custom field value by another name, shown by the same rules. Unlike a
// custom field value it never fails to decode: a JSON null, object or array is the empty text.
struct OptionValue {
    CustomFieldValue value;

    bool operator==(const OptionValue&) const = default;
    QString display() const { return value.display(); }
};

// One order option the workspace defines (a delivery time, a table number, a gift flag, a choice).
// Only "id" and "key" are required.
struct OrderOptionDef {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QStringList values MEMBER values)
    Q_PROPERTY(bool required MEMBER required)

public:
    QString id;
    QString key; // the key of its value in an order's "options", and of the list field "option:" + key
    QString name;
    QString type = QStringLiteral("text"); // "select", "boolean", "date", "datetime", "number", ...
    QStringList values;                    // the choices of a "select", in the service's order
    bool required = false;
    QStringList appliesTo; // raw order types; empty means every type
    bool active = true;

    bool operator==(const OrderOptionDef&) const = default;

    // Whether the option is offered for an order of this type (any type while none is chosen yet).
    bool applies(std::optional<OrderType> orderType) const;

    static OrderOptionDef fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const; // decode only, never defined
};

// One option as recorded on an order.
struct OrderOptionValue {
    QString key;
    QString name; // the option's label when the order was taken
    OptionValue value;
    std::optional<QString> type;

    bool operator==(const OrderOptionValue&) const = default;

    // As order rows, the detail and receipts show it: a "date" as dd/MM/yyyy, a "datetime" as
    // HH:mm dd/MM/yyyy (wall-clock dates of `zone`), anything else, or a text that reads as no date, by
    // OptionValue::display.
    QString displayText(const QTimeZone& zone = QTimeZone::systemTimeZone()) const;

    static OrderOptionValue fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const; // decode only, never defined
};

namespace json {

template<>
struct Codec<OptionValue> {
    static QString typeName() { return QStringLiteral("OptionValue"); }
    static OptionValue decode(const QJsonValue& v, DecodeContext& c);
    static QJsonValue encode(const OptionValue& v, Keys keys) { return Codec<CustomFieldValue>::encode(v.value, keys); }
};

} // namespace json

} // namespace marovelle
