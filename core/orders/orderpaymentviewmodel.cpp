/*
 * Runs the two actions of an order's payment section, making the QR and sending it to the
 * customer's chat, and publishes their progress as properties. The start methods launch the work
 * in the view model's scope; results and failures then arrive through setters that signal only on
 * a real change. Each action has its own running flag, so a second call of the same one returns at
 * once.
 */
#include "orderpaymentviewmodel.h"

#include "foundation/errorreporting.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace marovelle {

OrderPaymentViewModel::OrderPaymentViewModel(OrderPaymentService& service, OrderDetail order, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_order(std::move(order))
{
}

OrderPaymentViewModel::~OrderPaymentViewModel() = default;

void OrderPaymentViewModel::setOrder(const OrderDetail& order)
{
    if (order == m_order)
        return;
    m_order = order;
    Q_EMIT orderChanged();
}

void OrderPaymentViewModel::setGenerating(bool generating)
{
    if (generating == m_isGenerating)
        return;
    m_isGenerating = generating;
    Q_EMIT isGeneratingChanged();
}

void OrderPaymentViewModel::setSending(bool sending)
{
    if (sending == m_isSending)
        return;
    m_isSending = sending;
    Q_EMIT isSendingChanged();
}

void OrderPaymentViewModel::setDidSend(bool didSend)
{
    if (didSend == m_didSend)
        return;
    m_didSend = didSend;
    Q_EMIT didSendChanged();
}

void OrderPaymentViewModel::setErrorMessage(std::optional<QString> message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

void OrderPaymentViewModel::refresh(const OrderDetail& order)
{
    setOrder(order);
    // Without a QR the sent mark means nothing; an order that still has one keeps the mark.
    if (!order.paymentQr)
        setDidSend(false);
}

void OrderPaymentViewModel::startGenerate()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await generate(); });
}

void OrderPaymentViewModel::startSend()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await send(); });
}

QCoro::Task<> OrderPaymentViewModel::generate()
{
    if (m_isGenerating)
        co_return;
    const QPointer<OrderPaymentViewModel> self(this);
    setGenerating(true);
    const QString id = m_order.id;
    try {
        const OrderDetail updated = co_await m_service.createPaymentQR(id);
        setOrder(updated);
        // The customer has not been sent the QR just made, even if an earlier one went out.
        setDidSend(false);
        setErrorMessage(std::nullopt);
    } catch (const CancelledError&) {
        // The object may be gone when a cancel arrives, so the flag is touched only through the
        // guard. A cancel is passed on and never shown as an error.
        if (self)
            setGenerating(false);
        throw;
    } catch (const std::exception& error) {
        ErrorReporting::report(error, u"OrderPaymentViewModel.generate"_s);
        setErrorMessage(describeException(error));
    }
    setGenerating(false);
}

QCoro::Task<> OrderPaymentViewModel::send()
{
    if (m_isSending || !canSend())
        co_return;
    // Both dereferences rely on canSend() being true only when the order has a QR and a
    // conversation.
    const PaymentQR qr = *m_order.paymentQr; // a QR made meanwhile does not change this send
    const QString conversation = *m_order.chatConversationId;
    const QPointer<OrderPaymentViewModel> self(this);
    setSending(true);
    // The outer try gathers cancels from both sends, so the running flag is reset in one place.
    try {
        try {
            co_await m_service.sendMessage(conversation, qr.url, u"image"_s, qr.url);
        } catch (const CancelledError&) {
            throw;
        } catch (const std::exception& error) {
            ErrorReporting::report(error, u"OrderPaymentViewModel.send"_s);
            setErrorMessage(u"Chưa gửi được mã QR cho khách: "_s + describeException(error));
            setSending(false);
            // Stopping here keeps the transfer text from arriving without its image, and leaves
            // the sent mark as it was.
            co_return;
        }
        try {
            co_await m_service.sendMessage(conversation, qr.transferText(), u"text"_s, std::nullopt);
            setDidSend(true);
            setErrorMessage(std::nullopt);
        } catch (const CancelledError&) {
            throw;
        } catch (const std::exception& error) {
            // The image reached the chat: only the text is missing, and that is shown, not reported.
            setDidSend(true);
            setErrorMessage(u"Đã gửi ảnh QR nhưng chưa gửi được tin thông tin chuyển khoản: "_s
                            + describeException(error));
        }
    } catch (const CancelledError&) {
        if (self)
            setSending(false);
        throw;
    }
    setSending(false);
}

} // namespace marovelle
