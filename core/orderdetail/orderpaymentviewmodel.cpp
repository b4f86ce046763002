/*
 * Both operations run through m_load, which collects their failures, while a separate LoadState
 * for each supplies the busy flag that stops it from overlapping itself. generate() replaces the
 * held order with the one the service returns, and send() takes the QR and the chat id from that
 * held order. didSend tells whether the present QR has gone out, so it falls back to false when a
 * QR is made or the order loses its own.
 */
#include "orderpaymentviewmodel.h"


using namespace Qt::StringLiterals;

namespace marovelle {

OrderPaymentViewModel::OrderPaymentViewModel(OrderPaymentService& service, OrderDetail order, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_order(std::move(order))
{
    connect(&m_generating, &LoadState::busyChanged, this, &OrderPaymentViewModel::isGeneratingChanged);
    connect(&m_sending, &LoadState::busyChanged, this, &OrderPaymentViewModel::isSendingChanged);
    connect(&m_load, &LoadState::errorChanged, this, &OrderPaymentViewModel::errorMessageChanged);
}

OrderPaymentViewModel::~OrderPaymentViewModel() = default;

void OrderPaymentViewModel::setOrder(const OrderDetail& order)
{
    if (order == m_order)
        return;
    m_order = order;
    Q_EMIT orderChanged();
}

void OrderPaymentViewModel::setDidSend(bool didSend)
{
    if (didSend == m_didSend)
        return;
    m_didSend = didSend;
    Q_EMIT didSendChanged();
}

void OrderPaymentViewModel::refresh(const OrderDetail& order)
{
    setOrder(order);
    if (!order.paymentQr)
        setDidSend(false);
}

void OrderPaymentViewModel::startGenerate()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await generate(); });
}

void OrderPaymentViewModel::startSend()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await send(); });
}

QCoro::Task<> OrderPaymentViewModel::generate()
{
    if (isGenerating())
        co_return;
    // Held in a local, so the busy state lasts across the await and ends with the coroutine, also
    // on the early return after a failure.
    const LoadState::BusyHold busy = m_generating.holdBusy();
    auto generateCall = m_load.run(u"OrderPaymentViewModel.generate"_s,
                                   [service = &m_service, id = m_order.id] { return service->createPaymentQR(id); },
                                   LoadState::Busy::Quiet);
    const std::optional<OrderDetail> updated = co_await std::move(generateCall);
    if (!updated)
        co_return;
    setOrder(*updated);
    setDidSend(false);
    m_load.clearError();
}

QCoro::Task<> OrderPaymentViewModel::send()
{
    if (isSending() || !canSend())
        co_return;
    const PaymentQR qr = *m_order.paymentQr; // a QR made meanwhile does not change this send
    const QString conversation = *m_order.chatConversationId;
    const LoadState::BusyHold busy = m_sending.holdBusy();
    auto imageCall = m_load.run(
        u"OrderPaymentViewModel.send"_s,
        [service = &m_service, conversation, qr] { return service->sendMessage(conversation, qr.url, u"image"_s, qr.url); },
        LoadState::Busy::Quiet, u"Chưa gửi được mã QR cho khách: "_s);
    // If the image fails, no text is sent and didSend keeps its value.
    if (!co_await std::move(imageCall))
        co_return;
    // This call goes through failureOf instead of m_load.run: the failure comes back as a value,
    // so the steps below can still set didSend and word the message themselves.
    auto textCall = failureOf([service = &m_service, conversation, qr]() -> QCoro::Task<> {
        QCoro::Task<Message> sendCall = service->sendMessage(conversation, qr.transferText(), u"text"_s, std::nullopt);
        co_await std::move(sendCall);
    });
    const Failure textFailure = co_await std::move(textCall);
    // The image reached the chat: only the text is missing, and that is shown, not reported.
    setDidSend(true);
    // Without a text failure the nullopt removes an error left by an earlier run.
    m_load.setError(textFailure ? std::optional(u"Đã gửi ảnh QR nhưng chưa gửi được tin thông tin chuyển khoản: "_s
                                                + textFailure.text())
                                : std::nullopt);
}

} // namespace marovelle
