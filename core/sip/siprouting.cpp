// The send and receive paths of the user agent: every message out is checked, traced and handed to the
// transport; every text in is traced, parsed and routed (responses by Call-ID and CSeq method, requests
// answered by method; an incoming call is always refused as busy).
#include "siperror.h"

#include "foundation/cancelledorfailed.h"
#include "siptext.h"
#include "siptrace.h"
#include "siptransport.h"
#include "sipuseragent.h"

using namespace Qt::StringLiterals;

namespace marovelle {

// Throws before anything reaches the transport when the start line or a header holds a line break.
// The body is not checked, since line breaks are normal there. Transport errors are passed on to
// the caller after tracing.
QCoro::Task<> SipUserAgent::send(SipMessage message)
{
    // No configured or received value may end a line early and start a header of its own.
    bool unsafe = siptext::hasLineBreak(message.method.value_or(QString()))
                  || siptext::hasLineBreak(message.uri.value_or(QString()))
                  || siptext::hasLineBreak(message.reason.value_or(QString()));
    for (const SipMessage::Header& header : message.headers)
        unsafe = unsafe || siptext::hasLineBreak(header.name) || siptext::hasLineBreak(header.value);
    if (unsafe) {
        SipTrace::log(u"✗ gửi thất bại: "_s + SipError(SipError::Kind::UnsafeMessage).message());
        throw SipError(SipError::Kind::UnsafeMessage);
    }
    // Serialized once, so the trace line describes the very text that is sent.
    const QString text = message.serialize();
    SipTrace::log(u"→ "_s + SipTrace::summary(text) + " [reg="_L1 + m_registration.toString() + u']');
    try {
        co_await m_transport.send(text);
    } catch (const std::exception& e) {
        // Comes before the trace line, so an exception leaving from here is not logged as a failed
        // send.
        rethrowIfCancelled();
        SipTrace::log(u"✗ gửi thất bại: "_s + describeException(e));
        throw;
    }
}

// The text is taken by value, so the coroutine owns it across its suspensions. Text that does not
// parse is traced and dropped without an answer. The parser sets a status only for a response
// start line, so its presence picks the route.
QCoro::Task<> SipUserAgent::receive(QString text)
{
    SipTrace::log(u"← "_s + SipTrace::summary(text));
    std::optional<SipMessage> message = SipMessage::parse(text);
    if (!message) {
        SipTrace::log(u"✗ không parse được gói"_s);
        co_return;
    }
    if (message->status)
        co_await handleResponse(std::move(*message));
    else
        co_await handleRequest(std::move(*message));
}

// Call-ID, CSeq and status are copied out first because the message itself is moved into the
// handler. The registration is matched before the calls. A response with an unknown Call-ID, or
// with a CSeq method other than those named here, is dropped silently.
QCoro::Task<> SipUserAgent::handleResponse(SipMessage response)
{
    const auto callId = response.callId();
    const auto cseq = response.cseq();
    if (!callId || !cseq || !response.status)
        co_return;
    const qint64 status = *response.status;
    if (*callId == m_regCallId && cseq->second == "REGISTER"_L1) {
        co_await handleRegisterResponse(std::move(response), status, cseq->first);
    } else if (m_calls.contains(*callId)) {
        if (cseq->second == "INVITE"_L1)
            co_await handleInviteResponse(std::move(response), *callId, status);
        else if (cseq->second == "BYE"_L1)
            co_await handleByeResponse(std::move(response), *callId, status);
    }
}

QCoro::Task<> SipUserAgent::handleRequest(SipMessage request)
{
    const QString method = request.method.value_or(QString());
    // An ACK never gets a response in SIP.
    if (method == "ACK"_L1 || method == "CANCEL"_L1)
        co_return;
    if (method == "BYE"_L1) {
        co_await reply(request, 200, u"OK"_s);
        // A BYE for an unknown call is still answered with 200, but only a known one ends a call.
        // The map is searched after the reply has been awaited, as the call may have gone in the
        // meantime.
        if (const auto callId = request.callId(); callId && m_calls.contains(*callId))
            finish(*callId, SipCallEvent::ended(u"Bên kia đã cúp máy"_s));
    } else if (method == "OPTIONS"_L1 || method == "NOTIFY"_L1 || method == "INFO"_L1 || method == "UPDATE"_L1
               || method == "MESSAGE"_L1) {
        co_await reply(request, 200, u"OK"_s);
    } else if (method == "INVITE"_L1) {
        co_await reply(request, 486, u"Busy Here"_s);
    } else {
        co_await reply(request, 501, u"Not Implemented"_s);
    }
}

// Copies Via, From, To, Call-ID and CSeq from the request, because the sender matches the response
// by them. Every Via is kept in its order, as the response travels back along that list. The
// request is a copy, so the caller can go on using its own.
QCoro::Task<> SipUserAgent::reply(SipMessage request, qint64 status, QString reason)
{
    SipMessage response = SipMessage::response(status, reason);
    for (const QString& value : request.headerValues(u"via"_s))
        response.add(u"Via"_s, value);
    if (const auto from = request.header(u"from"_s))
        response.add(u"From"_s, *from);
    if (auto to = request.header(u"to"_s)) {
        // A request outside a dialog has no To tag, so one is appended: "<sip:a@host>" becomes
        // "<sip:a@host>;tag=" plus the token. An existing tag is kept, since it identifies the
        // dialog.
        if (!SipMessage::param(u"tag"_s, to))
            *to += ";tag="_L1 + token(8);
        response.add(u"To"_s, *to);
    }
    if (const auto callId = request.callId())
        response.add(u"Call-ID"_s, *callId);
    if (const auto cseq = request.header(u"cseq"_s))
        response.add(u"CSeq"_s, *cseq);
    response.add(u"User-Agent"_s, m_config.userAgent);
    auto sending = send(std::move(response));
    co_await bestEffort(std::move(sending));
}

} // namespace marovelle
