/*
 * Sits between a user agent and a real transport and logs the raw SIP texts in both directions.
 * Outgoing texts are noted in send(), incoming ones in a wrapper around the text handler, and both
 * then continue unchanged. The query methods parse the logs again on demand.
 */
#pragma once

#include "sip/sipmessage.h"
#include "sip/siptransport.h"

#include <QStringList>

namespace marovelle::testing {

// Passes everything to a real transport and keeps what went each way.
class RecordingTransport final : public SipTransport {
public:
    explicit RecordingTransport(SipTransport& inner) : m_inner(inner) {}

    QStringList sent;
    QStringList received;

    QCoro::Task<> connect() override { return m_inner.connect(); }
    QCoro::Task<> send(QString text) override
    {
        // Noted before the inner send starts, so a text whose sending fails is listed too.
        sent.append(text);
        return m_inner.send(text);
    }
    void close() override { m_inner.close(); }
    void setHandlers(OnText onText, OnClose onClose) override
    {
        // An empty handler means detach. Wrapping it would leave a lambda that calls an empty
        // function on the next text.
        if (!onText) {
            m_inner.setHandlers({}, {});
            return;
        }
        m_inner.setHandlers(
            [this, onText](const QString& text) {
                received.append(text);
                onText(text);
            },
            std::move(onClose));
    }

    // The status codes received, in order, of responses whose CSeq method is `method`.
    QList<qint64> statuses(const QString& method) const
    {
        QList<qint64> out;
        for (const QString& text : received) {
            const auto message = SipMessage::parse(text);
            if (message && message->status && message->cseq() && message->cseq()->second == method)
                out.append(*message->status);
        }
        return out;
    }
    QList<SipMessage> sentRequests(const QString& method) const
    {
        QList<SipMessage> out;
        for (const QString& text : sent) {
            if (const auto message = SipMessage::parse(text); message && message->method == method)
                out.append(*message);
        }
        return out;
    }

private:
    // Not owned: the inner transport must outlive this object.
    SipTransport& m_inner;
};

} // namespace marovelle::testing
