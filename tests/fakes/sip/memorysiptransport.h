/*
 * Stands in for the network link in SIP tests, with the test playing the server. Code under test
 * registers its callbacks, connects and sends; the test reads the recorded texts back as parsed
 * messages and pushes answers in with deliver(). sipResponse() joins the two halves by turning a
 * recorded request into a reply text ready for delivery. Sending works only while m_open is set,
 * which a finished connect() does and close() or end() undoes.
 */
#pragma once

#include "foundation/cancellation.h"
#include "foundation/error.h"
#include "sip/sipmessage.h"
#include "sip/siptransport.h"

#include <QStringList>

namespace marovelle::fakes {

// A SIP transport in memory: records every sent text, delivers scripted texts, and lets a test fail or hold
// the connect, fail sends and end the connection.
class MemorySipTransport final : public SipTransport {
public:
    QStringList sent;
    int connects = 0;
    int closes = 0;
    bool failConnect = false;
    bool failSend = false;
    // While set, connect() waits until releaseConnect().
    bool holdConnect = false;

    QCoro::Task<> connect() override
    {
        // Counted before the hold and the failure check, so held and refused attempts show up too.
        ++connects;
        if (holdConnect) {
            // The first function parks the completion that connectHeld() reports and
            // releaseConnect() calls; the second drops it, after which a release does nothing.
            Suspension held([this](Suspension::Completion done) { m_release = std::move(done); },
                            [this] { m_release = {}; });
            co_await held;
        }
        // Checked after the hold, so a test can set failConnect during the wait and have the
        // release end in a failure.
        if (failConnect)
            throw MessageError(QStringLiteral("kết nối bị từ chối"));
        m_open = true;
    }
    QCoro::Task<> send(QString text) override
    {
        // A refused text throws before it is recorded, so `sent` holds only what went out while
        // open.
        if (failSend || !m_open)
            throw MessageError(QStringLiteral("gửi không được"));
        sent.append(text);
        co_return;
    }
    void close() override
    {
        ++closes;
        m_open = false;
    }
    void setHandlers(OnText onText, OnClose onClose) override
    {
        m_onText = std::move(onText);
        m_onClose = std::move(onClose);
    }

    bool isOpen() const { return m_open; }
    bool connectHeld() const { return bool(m_release); }
    void releaseConnect()
    {
        // m_release is emptied before the call, so code resumed by it already sees connectHeld()
        // false.
        if (auto release = std::exchange(m_release, {}))
            release();
    }
    void deliver(const QString& text)
    {
        if (m_onText)
            m_onText(text);
    }
    void end(const std::optional<QString>& error)
    {
        // Cleared first, so a handler that sends or asks isOpen() meets a closed connection.
        m_open = false;
        if (m_onClose)
            m_onClose(error);
    }

    QList<SipMessage> messages() const
    {
        QList<SipMessage> out;
        // Every recorded text must parse as SIP, since the result is dereferenced directly.
        for (const QString& text : sent)
            out.append(*SipMessage::parse(text));
        return out;
    }
    SipMessage last() const { return *SipMessage::parse(sent.last()); }
    // The sent requests of one method, in order.
    QList<SipMessage> requests(const QString& method) const
    {
        QList<SipMessage> out;
        for (const SipMessage& message : messages()) {
            if (message.method == method)
                out.append(message);
        }
        return out;
    }

private:
    bool m_open = false;
    OnText m_onText;
    OnClose m_onClose;
    Suspension::Completion m_release;
};

// A response to `request` as a server writes it: its Via, From, To (with `toTag` when given), Call-ID and CSeq,
// then `extra` headers and `body`.
inline QString sipResponse(const SipMessage& request, int status, const QString& reason,
                           const QList<SipMessage::Header>& extra = {}, const QString& toTag = {},
                           const QString& body = {})
{
    SipMessage response = SipMessage::response(status, reason);
    for (const QString& via : request.headerValues(QStringLiteral("via")))
        response.add(QStringLiteral("Via"), via);
    response.add(QStringLiteral("From"), request.header(QStringLiteral("from")).value_or(QString()));
    QString to = request.header(QStringLiteral("to")).value_or(QString());
    // The tag is appended without a look at an existing one; leave toTag empty when the request's
    // To already carries a tag.
    if (!toTag.isEmpty())
        to += QStringLiteral(";tag=") + toTag;
    response.add(QStringLiteral("To"), to);
    response.add(QStringLiteral("Call-ID"), request.callId().value_or(QString()));
    response.add(QStringLiteral("CSeq"), request.header(QStringLiteral("cseq")).value_or(QString()));
    for (const SipMessage::Header& header : extra)
        response.add(header.name, header.value);
    response.body = body;
    return response.serialize();
}

} // namespace marovelle::fakes
