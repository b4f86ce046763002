#pragma once

#include "orderoption.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

namespace marovelle {

struct OrderDetail;

// An extra line the user may show under each order row (the customer's phone, the order type, a custom
// option, ...). Built-in ids start with "builtin:", custom ones are "option:" + the option's key.
struct OrderListField {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool isCustom MEMBER isCustom)

public:
    QString id;
    QString title;
    bool isCustom = false;

    bool operator==(const OrderListField&) const = default;

    static constexpr int maxSelected = 2;

    static const QList<OrderListField>& builtin();
    // The built-ins, then one field per active option definition, in the definitions' order.
    static QList<OrderListField> all(const QList<OrderOptionDef>& options);
    // The text of that line for the order, trimmed; nothing when there is nothing to show.
    static std::optional<QString> value(const QString& fieldId, const OrderDetail& order,
                                        const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The id removed when selected, else appended; nothing when the limit is reached.
    static std::optional<QStringList> toggled(const QStringList& selection, const QString& id);
    // A stored selection reduced to ids still available, at most maxSelected of them.
    static QStringList sanitized(const QStringList& stored, const QList<OrderListField>& available);
};

// The chosen sort of the order list: a sort field id and a direction.
struct OrderSort {
    QString field = QStringLiteral("created_at");
    bool ascending = false;

    bool operator==(const OrderSort&) const = default;

    // Newest first.
    static OrderSort defaultSort() { return {}; }
    bool isDefault() const { return *this == defaultSort(); }

    OrderSort withField(const QString& id) const { return {id, ascending}; }
    OrderSort withDirection(bool up) const { return {field, up}; }
    // "asc:" or "desc:" followed by the field id (an option id keeps its own colon).
    QString stored() const;
    static std::optional<OrderSort> fromStored(const std::optional<QString>& text);
    // The sort after the user picks a field in the sort menu: the same field flips, "created_at" starts
    // newest first, any other field ascending.
    OrderSort choosing(const QString& id) const;
};

// A sort the service understands: the built-in ids are its own field names.
struct OrderSortField {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool isCustom MEMBER isCustom)

public:
    QString id;
    QString title;
    bool isCustom = false;

    bool operator==(const OrderSortField&) const = default;

    static const QList<OrderSortField>& builtin();
    static QList<OrderSortField> all(const QList<OrderOptionDef>& options);

    // The sort menu's label: the field's title (else "Thời gian tạo"), a space and an arrow.
    static QString label(const OrderSort& sort, const QList<OrderSortField>& fields);
    // The sort unchanged when one of the fields has its id, else the default.
    static OrderSort sanitized(const OrderSort& sort, const QList<OrderSortField>& fields);
};

} // namespace marovelle
