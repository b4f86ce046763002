#pragma once

#include <QCoroTask>
#include <QObject>
#include <QVariant>

#include <functional>
#include <optional>

namespace marovelle {

class CapabilityProbe;

// Whether the selected workspace has AI assistant channels and e-invoice channels: unknown (none) until a
// probe answers or the saved session restores them. The session owns one and clears it whenever the
// workspace or the user changes; QML reads it as Session.capabilities.
class CapabilityFlags : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant hasAssistant READ hasAssistantValue NOTIFY hasAssistantChanged)
    Q_PROPERTY(QVariant hasMisa READ hasMisaValue NOTIFY hasMisaChanged)

public:
    using QObject::QObject;

    std::optional<bool> hasAssistant() const { return m_hasAssistant; }
    std::optional<bool> hasMisa() const { return m_hasMisa; }
    QVariant hasAssistantValue() const { return m_hasAssistant ? QVariant(*m_hasAssistant) : QVariant(); }
    QVariant hasMisaValue() const { return m_hasMisa ? QVariant(*m_hasMisa) : QVariant(); }

    void set(std::optional<bool> assistant, std::optional<bool> misa);
    void clear() { set(std::nullopt, std::nullopt); }

    // Asks the probe about the assistant channels, then (only when the member may view orders) the e-invoice
    // channels. A failed question leaves its flag as it is; an answer is applied only while `current` holds
    // (it is asked after every wait). Never throws but for cancellation.
    QCoro::Task<> refresh(CapabilityProbe* probe, bool canViewOrders, std::function<bool()> current);

Q_SIGNALS:
    void hasAssistantChanged();
    void hasMisaChanged();

private:
    std::optional<bool> m_hasAssistant;
    std::optional<bool> m_hasMisa;
};

} // namespace marovelle
