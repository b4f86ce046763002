#pragma once

#include "shipping/shippingquotelistmodel.h"
#include "shipping/shippingservice.h"

#include "foundation/cancellation.h"
#include "foundation/loadstate.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace marovelle {

// The state of handing one order to a courier: channel, recipient and weight, the quotes of the last
// request with the picked one, and the booking. Its work runs in the model's own scope, not the sheet's:
// closing the sheet cancels nothing, and a booking that succeeds announces the order through `shipped`
// to whoever keeps the model (the order detail), also after the sheet has gone. Each operation is also a
// coroutine that tests await.
class ShipOrderViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(QString weight READ weight WRITE setWeight NOTIFY weightChanged)
    Q_PROPERTY(QStringList optionNames READ optionNames CONSTANT)
    Q_PROPERTY(QStringList optionIds READ optionIds CONSTANT)
    Q_PROPERTY(QString optionId READ optionIdText WRITE setOptionIdText NOTIFY optionIdChanged)
    Q_PROPERTY(marovelle::ShippingQuoteListModel* quotes READ quoteList CONSTANT)
    Q_PROPERTY(bool hasQuotes READ hasQuotes NOTIFY quotesChanged)
    Q_PROPERTY(QString pickedId READ pickedIdText WRITE setPickedIdText NOTIFY pickedIdChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    Q_PROPERTY(QString providerName READ providerNameText NOTIFY providerNameChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool canQuote READ canQuote NOTIFY canQuoteChanged)
    Q_PROPERTY(bool canShip READ canShip NOTIFY canShipChanged)

public:
    using AddressLoader = std::function<QCoro::Task<std::optional<QString>>()>;

    // The service must outlive the model.
    ShipOrderViewModel(OrderDetail order, ShippingService& service, QList<ShippingOption> options,
                       std::optional<QString> suggestedAddress = std::nullopt, AddressLoader addressLoader = {},
                       QObject* parent = nullptr);
    ~ShipOrderViewModel() override;

    const QString& address() const { return m_address; }
    const QString& name() const { return m_name; }
    const QString& phone() const { return m_phone; }
    const QString& weight() const { return m_weight; }
    void setAddress(const QString& address);
    void setName(const QString& name);
    void setPhone(const QString& phone);
    void setWeight(const QString& weight);

    const QList<ShippingOption>& options() const { return m_options; }
    QStringList optionNames() const;
    QStringList optionIds() const;
    const std::optional<QString>& optionId() const { return m_optionId; }
    void setOptionId(std::optional<QString> id);
    QString optionIdText() const { return m_optionId.value_or(QString()); }
    void setOptionIdText(const QString& id) { setOptionId(id.isEmpty() ? std::nullopt : std::optional(id)); }
    std::optional<ShippingOption> selectedOption() const;

    const QList<ShippingQuote>& quotes() const { return m_quotes.quotes(); }
    ShippingQuoteListModel* quoteList() { return &m_quotes; }
    bool hasQuotes() const { return m_quotes.count() > 0; }
    const std::optional<QString>& pickedId() const { return m_pickedId; }
    void setPickedId(std::optional<QString> id);
    QString pickedIdText() const { return m_pickedId.value_or(QString()); }
    void setPickedIdText(const QString& id) { setPickedId(id.isEmpty() ? std::nullopt : std::optional(id)); }
    std::optional<ShippingQuote> picked() const;

    bool isBusy() const { return m_load.isBusy(); }
    const std::optional<QString>& providerName() const { return m_providerName; }
    QString providerNameText() const { return m_providerName.value_or(QString()); }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    const OrderDetail& order() const { return m_order; }

    bool canQuote() const;
    bool canShip() const { return m_pickedId.has_value() && !isBusy(); }

    // The weight as sent: "," read as the decimal point, the whole text a finite number above 0, else none.
    static std::optional<double> weightKg(const QString& text);

    QCoro::Task<> prefillAddress();
    QCoro::Task<> loadQuotes();
    // The order as booked, also announced by `shipped`; nothing when refused (errorMessage says why).
    QCoro::Task<std::optional<OrderDetail>> ship();
    Q_INVOKABLE void resetQuotes();

    // The prefill belongs to the sheet being on screen: the sheet stops it when it goes.
    Q_INVOKABLE void startPrefill();
    Q_INVOKABLE void stopPrefill();
    Q_INVOKABLE void startLoadQuotes();
    Q_INVOKABLE void startShip();

Q_SIGNALS:
    void addressChanged();
    void nameChanged();
    void phoneChanged();
    void weightChanged();
    void optionIdChanged();
    void quotesChanged();
    void pickedIdChanged();
    void isBusyChanged();
    void providerNameChanged();
    void errorMessageChanged();
    void canQuoteChanged();
    void canShipChanged();
    void shipped(const marovelle::OrderDetail& order);

private:
    void setQuotes(const QList<ShippingQuote>& quotes);
    void setProviderName(std::optional<QString> name);

    const OrderDetail m_order;
    ShippingService& m_service;
    const QList<ShippingOption> m_options;
    const AddressLoader m_addressLoader;
    QString m_address;
    QString m_name;
    QString m_phone;
    QString m_weight;
    std::optional<QString> m_optionId;
    ShippingQuoteListModel m_quotes;
    std::optional<QString> m_pickedId;
    std::optional<QString> m_providerName;
    CancelScope m_scope; // the prefill's
    std::unique_ptr<CancelScope> m_prefillScope; // a child of m_scope, gone before it
    LoadState m_load; // last: its work (quotes, booking) ends first, while the members it touches still exist
};

} // namespace marovelle
