#pragma once

#include "foundation/json.h"

#include <QObject>
#include <QVariant>

#include <optional>

namespace marovelle {

// A coloured tag put on customers (and the unit of a member's data scope). Strict: a label without a string
// id and name fails, and with it the whole label list.
struct CustomerLabel {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    // Undefined when the service sent none.
    Q_PROPERTY(QVariant color READ colorValue)

public:
    QString id;
    QString name;
    std::optional<QString> color; // "#RRGGBB" as the service sends it, kept unparsed

    bool operator==(const CustomerLabel&) const = default;
    QVariant colorValue() const { return color ? QVariant(*color) : QVariant(); }

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &CustomerLabel::id), json::field("name", &CustomerLabel::name),
                          json::field("color", &CustomerLabel::color)};
    }
};

} // namespace marovelle
