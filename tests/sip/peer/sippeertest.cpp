// The user agent over its WebSocket transport against a real registrar and proxy (Kamailio) on loopback, with
// sipp playing the far ends. Each test starts its own registrar.
#include "fakes/sip/kamailiopeer.h"
#include "fakes/sip/sippprocess.h"
#include "fakes/sip/standinmedia.h"
#include "foundation/clock.h"
#include "peerenvironment.h"
#include "recordingtransport.h"
#include "sip/siptrace.h"
#include "sip/sipuseragent.h"
#include "sip/websocketsiptransport.h"
#include "testsupport.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::KamailioPeer;
using marovelle::fakes::SippProcess;
using marovelle::testing::await;
using marovelle::testing::spinUntil;
using State = marovelle::SipRegistrationState;
using Event = marovelle::SipCallEvent;

namespace {

// Runs one agent through the recorder and a WebSocket to a registrar started for the test. A skip
// in SetUp() leaves agent null, and TearDown() still runs, so the clean-up has to cope with a
// half-built fixture.
class SipPeer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!marovelle::testing::sipPeerUnavailable().isEmpty())
            GTEST_SKIP() << marovelle::testing::sipPeerUnavailable().toStdString();
        if (QStandardPaths::findExecutable(u"sipp"_s).isEmpty())
            GTEST_SKIP() << "sipp is not installed (scripts/setup installs it)";
        ASSERT_TRUE(traceFolder.isValid());
        SipTrace::setFolder(traceFolder.path());
        ASSERT_TRUE(peer.start()) << peer.error().toStdString();
    }
    void TearDown() override
    {
        // The agent goes first, while its transport and the registrar still exist. The event
        // passes let its remaining work finish before the registrar stops, and the trace is then
        // detached from the folder that is about to be deleted.
        agent.reset();
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
        peer.stop();
        SipTrace::setFolder(QString());
    }

    void makeAgent(const QString& password)
    {
        SipConfig config{u"127.0.0.1"_s, u"1001"_s, password};
        // The agent is given the recorder, not the socket transport, otherwise statuses() and
        // sentRequests() would have nothing to report.
        agent = std::make_unique<SipUserAgent>(config, recording, media.factory(), Clock::system());
    }
    bool reaches(const State& state)
    {
        // On a timeout the failure carries the state actually reached and the registrar's log,
        // since the refusal may have been decided on that side.
        const bool reached = spinUntil([&] { return agent->registration() == state; }, 10000);
        if (!reached)
            ADD_FAILURE() << "registration is " << agent->registration().toString().toStdString() << "\n"
                          << peer.log().toStdString();
        return reached;
    }
    void registerAgent()
    {
        makeAgent(u"secret1001"_s);
        await(agent->start());
        ASSERT_TRUE(reaches(State::registered()));
    }
    // Collects the call's events until one satisfies `until` (or the stream ends).
    bool follow(const std::shared_ptr<SipCall>& call, const std::function<bool(const Event&)>& until)
    {
        bool reached = false;
        spinUntil(
            [&] {
                // Takes all events already queued but stops at the match, leaving later ones for
                // the next follow(). The events list is not cleared between calls, so a test can
                // compare the whole history at its end.
                while (!reached) {
                    const auto event = call->events().tryNext();
                    if (!event)
                        break;
                    events.append(*event);
                    reached = until(*event);
                }
                // A finished stream also ends the wait, so the result is taken from reached and
                // not from the spin: a call that ends without the wanted event returns false at
                // once.
                return reached || call->events().atEnd();
            },
            15000);
        return reached;
    }
    // What happened, for failure messages: the events so far and every text the registrar sent.
    std::string story() const
    {
        QStringList lines;
        for (const Event& event : events)
            lines.append(event.toString());
        lines.append(recording.received);
        return lines.join(u"\n"_s).toStdString();
    }
    static bool isFinal(const Event& event)
    {
        return event.kind == Event::Kind::Ended || event.kind == Event::Kind::Failed;
    }

    // Members are destroyed in reverse order, so the agent goes before the media, the recorder and
    // the transport it was given, and the registrar goes last.
    KamailioPeer peer;
    QTemporaryDir traceFolder;
    WebSocketSipTransport transport{QUrl(KamailioPeer::wsURL())};
    marovelle::testing::RecordingTransport recording{transport};
    fakes::StandInMediaFactory media;
    std::unique_ptr<SipUserAgent> agent;
    QList<Event> events;
};

TEST_F(SipPeer, RegistersThroughTheDigestChallenge)
{
    makeAgent(u"secret1001"_s);
    // Subscribed before start(), so that the first change to connecting is part of the list.
    auto updates = agent->registrationUpdates();
    await(agent->start());
    ASSERT_TRUE(reaches(State::registered()));
    QList<State> states;
    while (auto state = updates.tryNext())
        states.append(*state);
    EXPECT_EQ(states, (QList<State>{State::idle(), State::connecting(), State::registered()}));
    // The first REGISTER is challenged and the second, with credentials, is accepted. The
    // challenge is not visible in the states above, which go straight from connecting to
    // registered.
    EXPECT_EQ(recording.statuses(u"REGISTER"_s), (QList<qint64>{401, 200}));
    const auto registers = recording.sentRequests(u"REGISTER"_s);
    ASSERT_EQ(registers.size(), 2);
    EXPECT_TRUE(registers[1].header(u"authorization"_s)->contains("qop=auth"_L1));
}

TEST_F(SipPeer, AWrongPasswordFails401)
{
    makeAgent(u"wrong"_s);
    await(agent->start());
    ASSERT_TRUE(reaches(State::failed(401, u"Sai extension hoặc mật khẩu"_s)));
    // The second 401 is final: the agent answers one challenge and then reports failure instead of
    // trying the same password again.
    EXPECT_EQ(recording.statuses(u"REGISTER"_s), (QList<qint64>{401, 401}));
}

TEST_F(SipPeer, ACallThroughTheProxyChallengeConnectsAndEndsWithOurBye)
{
    SippProcess callee;
    // The far end must be running before the call is placed, or the proxy has nobody to pass the
    // INVITE to.
    ASSERT_TRUE(callee.startCallee(u"uas-answer.xml"_s));
    registerAgent();
    auto call = await(agent->invite(u"9001"_s));
    ASSERT_TRUE(follow(call, [](const Event& e) { return e.kind == Event::Kind::Connected; })) << story();
    call->hangup();
    ASSERT_TRUE(follow(call, isFinal)) << story();
    EXPECT_EQ(events, (QList<Event>{Event::calling(), Event::ringing(), Event::connected(), Event::ended(u"Đã cúp máy"_s)}));
    // The proxy challenges the first INVITE, yet the event list shows nothing of it: the retry
    // belongs to the same call.
    EXPECT_EQ(recording.statuses(u"INVITE"_s).first(), 407);
    ASSERT_EQ(media.made.size(), 1);
    ASSERT_EQ(media.made[0]->answers.size(), 1);
    EXPECT_TRUE(media.made[0]->answers[0].contains("m=audio"_L1));
    // One close proves that the hangup and the end of the dialog do not both release the media.
    EXPECT_EQ(media.made[0]->closes, 1);
    EXPECT_TRUE(callee.passed()) << callee.output().toStdString();
}

TEST_F(SipPeer, ACancelledCallEndsOn487)
{
    SippProcess callee;
    ASSERT_TRUE(callee.startCallee(u"uas-ring.xml"_s));
    registerAgent();
    auto call = await(agent->invite(u"9002"_s));
    ASSERT_TRUE(follow(call, [](const Event& e) { return e.kind == Event::Kind::Ringing; })) << story();
    call->hangup();
    ASSERT_TRUE(follow(call, isFinal)) << story();
    // The 487 that answers our own cancel is reported as an ordinary end, not as a failure with
    // that code.
    EXPECT_EQ(events, (QList<Event>{Event::calling(), Event::ringing(), Event::ended(u"Đã huỷ"_s)}));
    EXPECT_TRUE(recording.statuses(u"INVITE"_s).contains(487));
    EXPECT_TRUE(callee.passed()) << callee.output().toStdString();
}

TEST_F(SipPeer, ABusyCalleeFails486)
{
    SippProcess callee;
    ASSERT_TRUE(callee.startCallee(u"uas-busy.xml"_s));
    registerAgent();
    auto call = await(agent->invite(u"9003"_s));
    ASSERT_TRUE(follow(call, isFinal)) << story();
    // A busy callee gives no ringing event, and the status and reason reach the caller as they
    // were received.
    EXPECT_EQ(events, (QList<Event>{Event::calling(), Event::failed(486, u"Busy Here"_s)}));
    EXPECT_TRUE(callee.passed()) << callee.output().toStdString();
}

TEST_F(SipPeer, IncomingCallsAreRefusedAndOptionsAnswered)
{
    // Registration comes first because it gives the registrar a contact for 1001, which the sipp
    // callers then dial through it.
    registerAgent();
    SippProcess caller;
    ASSERT_TRUE(caller.startCaller(u"uac-busy.xml"_s, u"1001"_s));
    EXPECT_TRUE(caller.passed()) << caller.output().toStdString();
    SippProcess options;
    ASSERT_TRUE(options.startCaller(u"uac-options.xml"_s, u"1001"_s));
    EXPECT_TRUE(options.passed()) << options.output().toStdString();
    // Neither the refused call nor the OPTIONS request may disturb the registration.
    EXPECT_EQ(agent->registration(), State::registered());
}

TEST_F(SipPeer, AfterStopTheUserIsNotFound)
{
    registerAgent();
    await(agent->stop());
    // The local state is checked first; the sipp scenario then looks at the same thing from
    // outside, by calling 1001 after the agent has stopped.
    EXPECT_EQ(agent->registration(), State::idle());
    SippProcess caller;
    ASSERT_TRUE(caller.startCaller(u"uac-offline.xml"_s, u"1001"_s));
    EXPECT_TRUE(caller.passed()) << caller.output().toStdString();
}

} // namespace
