#pragma once

#include "foundation/json.h"

#include <QObject>

#include <optional>

namespace marovelle {

// One customer hit of the order editor's customer search. Strict: a mistyped optional field fails it. The
// customer chooser's rows and its chosen customer reach the screen as this value.
struct OrderCustomer {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString contactLine READ contactLine)

public:
    QString id;
    QString name;
    std::optional<QString> phone;
    std::optional<QString> email;

    bool operator==(const OrderCustomer&) const = default;

    // Phone and e-mail, those present and not empty, joined by " · ".
    QString contactLine() const;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &OrderCustomer::id), json::field("name", &OrderCustomer::name),
                          json::field("phone", &OrderCustomer::phone), json::field("email", &OrderCustomer::email)};
    }
};

// The checks of a new customer typed into the order editor.
class NewCustomerInput {
public:
    // Keeps the numeric characters (of any script) and "+", in order; drops everything else.
    static QString normalizedPhone(const QString& phone);
    // The first problem as the editor shows it, or nothing when the input may be sent.
    static std::optional<QString> validate(const QString& name, const QString& phone, const QString& email);

    NewCustomerInput() = delete;
};

} // namespace marovelle
