#pragma once

#include "orders/orderpaymentservice.h"

#include "foundation/loadstate.h"

#include <QObject>

#include <optional>

namespace marovelle {

// The payment section of one order: the service makes the order's transfer QR, and the section sends it
// into the order's customer chat, the image first and then the transfer text. Each operation guards only
// against another run of itself; a send keeps the QR and chat it started with. Each operation is a
// coroutine (tests await it); the start* invokables launch it in the model's scope, which ends with the model.
class OrderPaymentViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isGenerating READ isGenerating NOTIFY isGeneratingChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
    Q_PROPERTY(bool didSend READ didSend NOTIFY didSendChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasQR READ hasQR NOTIFY orderChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY orderChanged)

public:
    OrderPaymentViewModel(OrderPaymentService& service, OrderDetail order, QObject* parent = nullptr);
    ~OrderPaymentViewModel() override;

    const OrderDetail& order() const { return m_order; }
    bool isGenerating() const { return m_generating.isBusy(); }
    bool isSending() const { return m_sending.isBusy(); }
    bool didSend() const { return m_didSend; }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    const std::optional<PaymentQR>& qr() const { return m_order.paymentQr; }
    bool hasQR() const { return m_order.paymentQr.has_value(); }
    // A QR and a chat to send it to; an empty chat id counts as one (its send then fails as a bad path).
    bool canSend() const { return m_order.paymentQr && m_order.chatConversationId; }

    // A newer copy of the order from the screen; one without a QR clears didSend.
    void refresh(const OrderDetail& order);

    QCoro::Task<> generate();
    QCoro::Task<> send();
    Q_INVOKABLE void startGenerate();
    Q_INVOKABLE void startSend();

Q_SIGNALS:
    void orderChanged(); // also qr and canSend
    void isGeneratingChanged();
    void isSendingChanged();
    void didSendChanged();
    void errorMessageChanged();

private:
    void setOrder(const OrderDetail& order);
    void setDidSend(bool didSend);

    OrderPaymentService& m_service;
    OrderDetail m_order;
    bool m_didSend = false;
    // Only busy: each operation guards against another run of itself, while both show their failure in m_load.
    LoadState m_generating;
    LoadState m_sending;
    LoadState m_load; // last: its work ends first, while the members it touches still exist
};

} // namespace marovelle
