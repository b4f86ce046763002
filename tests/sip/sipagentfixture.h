/*
 * Runs a SIP agent without network or real time. A test starts the agent, reads what it sent from
 * the transport, feeds replies through deliver() and advances the clock by hand to fire timers.
 * Since callbacks are queued, deliver() lets the event loop run before it returns, so the results
 * can be checked at once. Events are then taken with drain() and the log with traceText().
 */
#pragma once

#include "fakes/sip/memorysiptransport.h"
#include "fakes/sip/standinmedia.h"
#include "foundation/clock.h"
#include "sip/sipuseragent.h"
#include "sip/siptrace.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace marovelle::testing {

// One agent over an in-memory transport and a manual clock, its trace in a temporary folder.
class SipAgentTest : public ::testing::Test {
protected:
    using Header = SipMessage::Header;

    void SetUp() override
    {
        ASSERT_TRUE(traceFolder.isValid());
        SipTrace::setFolder(traceFolder.path());
    }
    void TearDown() override
    {
        // The agent must go while the transport and clock it refers to are alive; what it left
        // queued runs before the trace loses its folder.
        agent.reset();
        settle();
        SipTrace::setFolder(QString());
    }

    // Lets the transport's queued callbacks and the work they start run.
    static void settle()
    {
        // One pass is not enough when a callback queues further work, so several are made.
        for (int pass = 0; pass < 10; ++pass)
            QCoreApplication::processEvents();
    }
    void deliver(const QString& text)
    {
        transport.deliver(text);
        settle();
    }
    void start() { await(agent->start()); }

    static QString challenge(const QString& nonce = QStringLiteral("n1"))
    {
        return QStringLiteral("Digest realm=\"pbx.example.vn\", nonce=\"%1\", qop=\"auth\"").arg(nonce);
    }
    // start(), 401, credentials, 200 with the given expiry.
    void registerAgent(const QString& expires = QStringLiteral("300"))
    {
        start();
        // transport.last() is read again for each reply: after the 401 it is the new REGISTER with
        // credentials, which the 200 has to match.
        deliver(fakes::sipResponse(transport.last(), 401, QStringLiteral("Unauthorized"),
                                   {{QStringLiteral("WWW-Authenticate"), challenge()}}));
        deliver(fakes::sipResponse(transport.last(), 200, QStringLiteral("OK"),
                                   {{QStringLiteral("Contact"), QStringLiteral("<sip:x@y>;expires=") + expires}}));
        ASSERT_EQ(agent->registration(), SipRegistrationState::registered());
    }

    template<typename T>
    static QList<T> drain(SipChannel<T> channel)
    {
        // Removes what is queued now, so a second drain of the same call returns just the events
        // that came after the first.
        QList<T> out;
        while (auto value = channel.tryNext())
            out.append(*value);
        return out;
    }

    QString traceText()
    {
        // Waits for pending trace writes, otherwise the file could lack the latest lines.
        SipTrace::waitForWrites();
        QFile file(traceFolder.filePath(QStringLiteral("sip-trace.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir traceFolder;
    SipConfig config{QStringLiteral("pbx.example.vn"), QStringLiteral("1001"), QStringLiteral("pa55-secret")};
    ManualClock clock;
    fakes::MemorySipTransport transport;
    fakes::StandInMediaFactory media;
    // Declared last because its initialiser uses the config, transport, media and clock above, and
    // so that it is destroyed before them.
    std::unique_ptr<SipUserAgent> agent =
        std::make_unique<SipUserAgent>(config, transport, media.factory(), clock);
};

} // namespace marovelle::testing
