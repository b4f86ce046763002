/*
 * Drives a SipUserAgent through connecting, registering, refreshing, failing and stopping, using
 * the fixture's transport, media and clock. A typical test calls start(), takes the REGISTER from
 * transport.last(), passes a response built from it to deliver(), and then checks the state, the
 * messages sent and the waits pending on the clock. Time moves through clock.advance(), so
 * timeouts and refresh delays are checked to the millisecond. Several tests subscribe to
 * registrationUpdates() first, because a subscription begins with the state current at that
 * moment.
 */
#include "sip/sipdigestchallenge.h"
#include "sipagentfixture.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;
using marovelle::fakes::sipResponse;
using marovelle::testing::SipAgentTest;
using marovelle::testing::await;
using State = marovelle::SipRegistrationState;

namespace {

using Registration = SipAgentTest;

// Lists header names in order without Content-Length, which is written last on each message and
// would otherwise hide the header the agent itself put at the end.
QStringList headerNames(const SipMessage& message)
{
    QStringList names;
    for (const auto& header : message.headers) {
        if (SipMessage::canonical(header.name) != u"content-length"_s)
            names.append(header.name);
    }
    return names;
}

TEST_F(Registration, FirstRegisterThenCredentialsAfter401)
{
    // Subscribed before start(), so that idle is the first state seen.
    auto updates = agent->registrationUpdates();
    start();
    ASSERT_EQ(transport.sent.size(), 1);
    const SipMessage first = transport.last();
    EXPECT_TRUE(transport.sent.first().startsWith("REGISTER sip:pbx.example.vn SIP/2.0\r\nVia: SIP/2.0/WSS "_L1));
    EXPECT_TRUE(transport.sent.first().endsWith("\r\nContent-Length: 0\r\n\r\n"_L1));
    EXPECT_EQ(headerNames(first), (QStringList{u"Via"_s, u"Max-Forwards"_s, u"From"_s, u"To"_s, u"Call-ID"_s, u"CSeq"_s,
                                               u"Contact"_s, u"Expires"_s, u"Allow"_s, u"User-Agent"_s}));
    // The host is ten random characters under .invalid, and the branch carries the z9hG4bK prefix
    // that RFC 3261 requires. The random parts can only be checked by shape.
    EXPECT_TRUE(QRegularExpression(u"^SIP/2.0/WSS [a-z0-9]{10}\\.invalid;branch=z9hG4bK[a-z0-9]{12};rport$"_s)
                    .match(*first.header(u"via"_s)).hasMatch());
    EXPECT_TRUE(QRegularExpression(u"^<sip:1001@pbx.example.vn>;tag=[a-z0-9]{8}$"_s).match(*first.header(u"from"_s)).hasMatch());
    EXPECT_EQ(first.header(u"to"_s), u"<sip:1001@pbx.example.vn>"_s);
    EXPECT_EQ(first.callId()->size(), 16);
    EXPECT_EQ(first.header(u"cseq"_s), u"1 REGISTER"_s);
    EXPECT_TRUE(QRegularExpression(u"^<sip:[a-z0-9]{8}@[a-z0-9]{10}\\.invalid;transport=ws>;expires=300$"_s)
                    .match(*first.header(u"contact"_s)).hasMatch());
    EXPECT_EQ(first.header(u"expires"_s), u"300"_s);
    EXPECT_EQ(first.header(u"allow"_s), u"INVITE, ACK, CANCEL, BYE, OPTIONS"_s);
    EXPECT_EQ(first.header(u"user-agent"_s), u"Marovelle-iOS"_s);

    // A provisional answer leaves the REGISTER pending: nothing is sent and no state is reported.
    deliver(sipResponse(first, 100, u"Trying"_s));
    EXPECT_EQ(transport.sent.size(), 1);
    // The Basic challenge comes first, so the agent has to pass over a header it cannot answer and
    // use the second one.
    deliver(sipResponse(first, 401, u"Unauthorized"_s, {{u"WWW-Authenticate"_s, u"Basic realm=\"x\""_s},
                                                        {u"WWW-Authenticate"_s, challenge()}}));
    ASSERT_EQ(transport.sent.size(), 2);
    const SipMessage second = transport.last();
    // The retry belongs to the same registration, so Call-ID and From tag stay while CSeq goes up.
    // It is a new transaction, so the Via branch must change.
    EXPECT_EQ(second.header(u"cseq"_s), u"2 REGISTER"_s);
    EXPECT_EQ(second.callId(), first.callId());
    EXPECT_EQ(second.header(u"from"_s), first.header(u"from"_s));
    EXPECT_NE(second.viaBranch(), first.viaBranch());
    EXPECT_NE(second.contactURI(), first.contactURI());
    // Everything after the "@" is the same, so only the user part of the contact is new for each
    // REGISTER.
    EXPECT_EQ(second.contactURI()->section(u'@', 1), first.contactURI()->section(u'@', 1));
    EXPECT_EQ(headerNames(second).last(), u"Authorization"_s);
    // The answer is the digest of the configured account, with a 16-digit client nonce.
    const QString authorization = *second.header(u"authorization"_s);
    // The client nonce is random, so it is read back from the message and used to compute the
    // answer expected below, with a nonce count of 1.
    const QString cnonce = QRegularExpression(u"cnonce=\"([0-9a-f]{16})\""_s).match(authorization).captured(1);
    ASSERT_EQ(cnonce.size(), 16);
    EXPECT_EQ(authorization, SipDigestChallenge::parse(challenge())->authorization(
                                 u"1001"_s, u"pa55-secret"_s, u"REGISTER"_s, u"sip:pbx.example.vn"_s, 1, cnonce));

    // An answer to the older REGISTER is dropped.
    deliver(sipResponse(first, 200, u"OK"_s));
    EXPECT_EQ(agent->registration(), State::connecting());
    deliver(sipResponse(second, 200, u"OK"_s));
    // Three states in all: neither the 401 nor the dropped 200 added one.
    EXPECT_EQ(drain(updates), (QList<State>{State::idle(), State::connecting(), State::registered()}));

    // Neither the password nor the digest answer reaches the trace; the messages' summaries do.
    const QString trace = traceText();
    EXPECT_FALSE(trace.contains(u"pa55-secret"_s));
    EXPECT_FALSE(trace.contains(u"Digest"_s));
    EXPECT_FALSE(trace.contains(QRegularExpression(u"response=|Authorization"_s, QRegularExpression::CaseInsensitiveOption)));
    // The trace shows only the first 12 of the Call-ID's 16 characters, with the registration
    // state at the time of sending.
    EXPECT_TRUE(trace.contains(u"→ REGISTER sip:pbx.example.vn SIP/2.0 | call-id=%1 cseq=2 REGISTER [reg=connecting]"_s
                                   .arg(second.callId()->left(12))));
}

TEST_F(Registration, RefreshDelayFollowsTheGrantedExpiry)
{
    struct Case {
        QList<SipMessage::Header> headers;
        std::optional<std::chrono::milliseconds> delay;
    };
    // The refresh comes after 80% of the granted time, but not before 20 s: 600 gives 480 s, 60
    // gives 48 s, and 10 would give 8 s and is raised to 20 s. The expires parameter of Contact
    // wins over the Expires header. A missing or unreadable value, including one too large to
    // parse, counts as the requested 300, hence 240 s. Zero plans no refresh at all.
    const Case cases[] = {
        {{{u"Contact"_s, u"<sip:a@b>;expires=600"_s}, {u"Expires"_s, u"60"_s}}, 480s},
        {{{u"Expires"_s, u"60"_s}}, 48s},
        {{{u"Contact"_s, u"<sip:a@b>;expires=10"_s}}, 20s},
        {{{u"Contact"_s, u"<sip:a@b>;expires=-5"_s}}, 20s},
        {{{u"Expires"_s, u"0"_s}}, std::nullopt},
        {{{u"Expires"_s, u"soon"_s}}, 240s},
        {{{u"Expires"_s, u"99999999999999999999"_s}}, 240s},
        {{}, 240s},
    };
    for (const Case& c : cases) {
        // The row that expects no refresh shows as -1.
        SCOPED_TRACE(c.delay ? c.delay->count() : -1);
        // A new agent for each row starts again at CSeq 1. The clock is shared, so the replaced
        // agent must leave no wait behind, or the check of pending durations below fails.
        agent = std::make_unique<SipUserAgent>(config, transport, media.factory(), clock);
        transport.sent.clear();
        start();
        deliver(sipResponse(transport.last(), 200, u"OK"_s, c.headers));
        ASSERT_EQ(agent->registration(), State::registered());
        const auto pending = clock.pendingDurations();
        if (!c.delay) {
            EXPECT_TRUE(pending.isEmpty());
            continue;
        }
        // Exactly one wait also proves that the timeout of the answered REGISTER was cancelled.
        ASSERT_EQ(pending, QList<std::chrono::milliseconds>{*c.delay});
        clock.advance(*c.delay);
        ASSERT_EQ(transport.sent.size(), 2);
        EXPECT_EQ(transport.last().header(u"cseq"_s), u"2 REGISTER"_s);
        // The refresh asks for the full 300 s again, not for the time granted before.
        EXPECT_EQ(transport.last().header(u"expires"_s), u"300"_s);
        EXPECT_FALSE(transport.last().header(u"authorization"_s));
    }
}

TEST_F(Registration, RefreshKeepsRegisteredAndItsChallengeIsAnsweredAgain)
{
    // A granted 100 s puts the refresh at 80 s. The helper's own registration took two REGISTERs,
    // so the refresh is the third message and carries CSeq 3.
    registerAgent(u"100"_s);
    auto updates = agent->registrationUpdates();
    clock.advance(80s);
    ASSERT_EQ(transport.sent.size(), 3);
    EXPECT_EQ(transport.last().header(u"cseq"_s), u"3 REGISTER"_s);
    deliver(sipResponse(transport.last(), 401, u"Unauthorized"_s, {{u"WWW-Authenticate"_s, challenge(u"n2"_s)}}));
    ASSERT_EQ(transport.sent.size(), 4);
    // The answer must use the new nonce, not the one from the first registration.
    EXPECT_TRUE(transport.last().header(u"authorization"_s)->contains("nonce=\"n2\""_L1));
    deliver(sipResponse(transport.last(), 200, u"OK"_s));
    // The single element is the state at subscription; the refresh and its 401 must not show as
    // connecting in between.
    EXPECT_EQ(drain(updates), QList<State>{State::registered()});
}

TEST_F(Registration, RefusalsEndInFailedAndNothingIsRetried)
{
    struct Case {
        QList<std::pair<int, QString>> answers; // status and reason, to the REGISTER sent last
        // Added to each answer of the row, so in the first row both 401s carry the same challenge.
        QList<SipMessage::Header> headers;
        State state;
        qsizetype registers;
    };
    // A challenge is answered once: a second 401 ends in failure after two REGISTERs, and one that
    // cannot be answered fails after the first. 401 and 407 report a fixed text instead of the
    // server's reason. Success means 200 exactly, so 202 is a refusal, and an empty reason is
    // replaced by a general text.
    const Case cases[] = {
        {{{401, u"Unauthorized"_s}, {401, u"Unauthorized"_s}}, {{u"WWW-Authenticate"_s, challenge()}},
         State::failed(401, u"Sai extension hoặc mật khẩu"_s), 2},
        {{{407, u"Proxy Authentication Required"_s}}, {{u"Proxy-Authenticate"_s, u"Basic realm=\"x\""_s}},
         State::failed(407, u"Sai extension hoặc mật khẩu"_s), 1},
        {{{401, u"Unauthorized"_s}}, {}, State::failed(401, u"Sai extension hoặc mật khẩu"_s), 1},
        {{{403, u"Forbidden"_s}}, {}, State::failed(403, u"Forbidden"_s), 1},
        {{{202, u"Accepted"_s}}, {}, State::failed(202, u"Accepted"_s), 1},
        {{{503, QString()}}, {}, State::failed(503, u"Lỗi đăng ký"_s), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.toString().toStdString());
        agent = std::make_unique<SipUserAgent>(config, transport, media.factory(), clock);
        transport.sent.clear();
        start();
        for (const auto& [status, reason] : c.answers)
            deliver(sipResponse(transport.last(), status, reason, c.headers));
        EXPECT_EQ(agent->registration(), c.state);
        EXPECT_EQ(transport.sent.size(), c.registers);
        // The register timeout was cancelled with the refusal, and no reconnection is planned.
        EXPECT_EQ(clock.sleepers(), 0);
        // The connection stays open after a refusal, which is why reconnectNow() has to close it
        // first.
        EXPECT_TRUE(transport.isOpen());
    }
}

TEST_F(Registration, SilenceFailsWith408ButALate200StillRegisters)
{
    start();
    const SipMessage first = transport.last();
    // The REGISTER timeout is 10 s: 9999 ms changes nothing and one more millisecond fails it. The
    // 408 is made by the agent itself, as no response arrived.
    clock.advance(9999ms);
    EXPECT_EQ(agent->registration(), State::connecting());
    clock.advance(1ms);
    EXPECT_EQ(agent->registration(), State::failed(408, u"Tổng đài không phản hồi"_s));
    EXPECT_EQ(clock.sleepers(), 0);
    // The timeout neither closes the connection nor plans a new one, so the late answer can still
    // arrive and must still match the last REGISTER.
    EXPECT_EQ(transport.connects, 1);
    deliver(sipResponse(first, 200, u"OK"_s));
    EXPECT_EQ(agent->registration(), State::registered());
}

TEST_F(Registration, ReconnectionBacksOffAndResets)
{
    transport.failConnect = true;
    start();
    EXPECT_EQ(agent->registration(), State::disconnected());
    QList<std::chrono::milliseconds> delays;
    for (int attempt = 0; attempt < 7; ++attempt) {
        // One sleeper means that no more than one reconnection is planned at a time.
        ASSERT_EQ(clock.sleepers(), 1);
        delays.append(clock.pendingDurations().first());
        clock.advance(delays.last());
        settle();
    }
    // The wait doubles from 1 s to 16 s and is then capped at 30 s instead of reaching 32 s.
    EXPECT_EQ(delays, (QList<std::chrono::milliseconds>{1s, 2s, 4s, 8s, 16s, 30s, 30s}));
    // One connection from start() and one after each of the seven waits.
    EXPECT_EQ(transport.connects, 8);

    // reconnectNow() connects at once, and the next wait is 1 s again.
    await(agent->reconnectNow());
    EXPECT_EQ(transport.connects, 9);
    // The 30 s wait that was pending must be gone as well, or two attempts would run side by side.
    EXPECT_EQ(clock.pendingDurations(), QList<std::chrono::milliseconds>{1s});

    // A connection that opens resets the back-off too.
    transport.failConnect = false;
    clock.advance(1s);
    settle();
    EXPECT_EQ(transport.connects, 10);
    EXPECT_EQ(agent->registration(), State::connecting());
    await(agent->reconnectNow()); // connecting: nothing
    EXPECT_EQ(transport.connects, 10);
    transport.end(u"reset"_s);
    settle();
    EXPECT_EQ(agent->registration(), State::disconnected());
    // Without the reset this wait would be 2 s, as one 1 s wait has already been used.
    EXPECT_EQ(clock.pendingDurations(), QList<std::chrono::milliseconds>{1s});
}

TEST_F(Registration, ReconnectNowFromFailedClosesTheOpenConnectionFirst)
{
    start();
    deliver(sipResponse(transport.last(), 403, u"Forbidden"_s));
    ASSERT_EQ(agent->registration(), State::failed(403, u"Forbidden"_s));
    await(agent->reconnectNow());
    EXPECT_EQ(transport.closes, 1);
    EXPECT_EQ(transport.connects, 2);
    // Each connection starts a new registration, so CSeq begins at 1 again.
    EXPECT_EQ(transport.last().header(u"cseq"_s), u"1 REGISTER"_s);
    EXPECT_EQ(agent->registration(), State::connecting());
    registerAgent();
    await(agent->reconnectNow()); // registered: nothing
    // The third connection was opened by registerAgent(); reconnectNow() added none.
    EXPECT_EQ(transport.connects, 3);
}

TEST_F(Registration, TheTransportEndingFailsEveryCall)
{
    registerAgent();
    auto first = await(agent->invite(u"0901"_s));
    auto second = await(agent->invite(u"0902"_s));
    transport.end(u"network down"_s);
    settle();
    for (const auto& call : {first, second}) {
        // Status 0 marks a failure that came from no SIP response.
        EXPECT_EQ(drain(call->events()),
                  (QList<SipCallEvent>{SipCallEvent::calling(), SipCallEvent::failed(0, u"Mất kết nối tổng đài"_s)}));
        // The stream must finish after the failure, so that a reader looping over it gets out.
        EXPECT_TRUE(call->events().atEnd());
    }
    // Each call's media is closed once and not a second time during later cleanup.
    EXPECT_EQ(media.made[0]->closes, 1);
    EXPECT_EQ(media.made[1]->closes, 1);
    EXPECT_EQ(agent->registration(), State::disconnected());
    EXPECT_EQ(clock.pendingDurations(), QList<std::chrono::milliseconds>{1s});
    EXPECT_TRUE(traceText().contains(u"⚠ transport đóng: network down calls=2"_s));
    // The refresh timer went with the connection: only the reconnection waits.
    clock.advance(1s);
    settle();
    EXPECT_EQ(transport.connects, 2);
    EXPECT_EQ(transport.last().header(u"cseq"_s), u"1 REGISTER"_s);
}

TEST_F(Registration, ARefreshThatCannotBeSentCountsAsTheConnectionLost)
{
    registerAgent();
    transport.failSend = true;
    // The helper's default grant leads to a refresh after 240 s, which is the first send to fail.
    clock.advance(240s);
    EXPECT_EQ(agent->registration(), State::disconnected());
    EXPECT_EQ(clock.pendingDurations(), QList<std::chrono::milliseconds>{1s});
}

TEST_F(Registration, StopRemovesTheRegistrationAndEndsCalls)
{
    registerAgent();
    auto call = await(agent->invite(u"0901"_s));
    const qsizetype before = transport.sent.size();
    await(agent->stop());
    // The removal is the only message sent: the call that is still being set up gets no CANCEL of
    // its own.
    ASSERT_EQ(transport.sent.size(), before + 1);
    const SipMessage removal = transport.last();
    EXPECT_EQ(removal.method, u"REGISTER"_s);
    // Zero is given both in the Expires header and in the Contact parameter, since the parameter
    // takes precedence where both are read.
    EXPECT_EQ(removal.header(u"expires"_s), u"0"_s);
    EXPECT_EQ(SipMessage::param(u"expires"_s, removal.header(u"contact"_s)), u"0"_s);
    // stop() finishes and closes the connection although no answer to the removal is delivered.
    EXPECT_EQ(transport.closes, 1);
    EXPECT_EQ(agent->registration(), State::idle());
    EXPECT_EQ(drain(call->events()), (QList<SipCallEvent>{SipCallEvent::calling(), SipCallEvent::ended(u"Đã dừng"_s)}));
    EXPECT_EQ(clock.sleepers(), 0);

    // An end reported afterwards changes nothing; a stop while not registered sends nothing.
    transport.end(std::nullopt);
    settle();
    EXPECT_EQ(agent->registration(), State::idle());
    EXPECT_EQ(clock.sleepers(), 0);
    await(agent->stop());
    EXPECT_EQ(transport.sent.size(), before + 1);

    // Started again: the same From tag, a new Call-ID from CSeq 1.
    start();
    EXPECT_EQ(transport.last().header(u"cseq"_s), u"1 REGISTER"_s);
    // The From tag lasts as long as the agent, while the Call-ID lasts only until the registration
    // is stopped.
    EXPECT_EQ(transport.last().fromTag(), removal.fromTag());
    EXPECT_NE(transport.last().callId(), removal.callId());
}

TEST_F(Registration, StopWhileConnectingClosesTheNewConnectionUnregistered)
{
    // Holds the connection attempt open, so that stop() runs while start() is still suspended.
    transport.holdConnect = true;
    bool started = false;
    // The coroutine reaches its captures through the lambda object, so the lambda stays in a named
    // variable that outlives the suspension.
    auto run = [&]() -> QCoro::Task<> {
        co_await agent->start();
        started = true;
    };
    run();
    ASSERT_TRUE(transport.connectHeld());
    await(agent->stop());
    EXPECT_EQ(agent->registration(), State::idle());
    // The connection opens only after stop(). The resumed start() has to notice this, close it
    // without sending a REGISTER, and still run to its end.
    transport.releaseConnect();
    settle();
    EXPECT_TRUE(started);
    EXPECT_TRUE(transport.sent.isEmpty());
    EXPECT_FALSE(transport.isOpen());
    EXPECT_EQ(agent->registration(), State::idle());
    EXPECT_EQ(clock.sleepers(), 0);
}

TEST_F(Registration, UpdatesGoToTheLatestSubscriberOnly)
{
    auto first = agent->registrationUpdates();
    start();
    auto second = agent->registrationUpdates();
    deliver(sipResponse(transport.last(), 200, u"OK"_s));
    deliver(sipResponse(transport.last(), 200, u"OK"_s)); // the same state again: no element
    // The first stream gets nothing after the second subscription, so registered is missing here.
    EXPECT_EQ(drain(first), (QList<State>{State::idle(), State::connecting()}));
    EXPECT_EQ(drain(second), (QList<State>{State::connecting(), State::registered()}));
}

TEST_F(Registration, AWaitingReaderGetsTheNextState)
{
    auto updates = agent->registrationUpdates();
    EXPECT_EQ(await(updates.next()), State::idle());
    std::optional<State> got;
    // Reads one element; with none waiting, it suspends until the state changes.
    auto read = [&]() -> QCoro::Task<> { got = *co_await updates.next(); };
    read();
    // The idle element was already taken, so the read must still be waiting here.
    EXPECT_FALSE(got);
    start();
    settle();
    EXPECT_EQ(got, State::connecting());
}

TEST_F(Registration, AConfiguredValueCannotForgeAHeader)
{
    // Written out unchanged, the line break would start a header line of its own. The message is
    // not sent at all, and the agent ends up disconnected, as after a failed send.
    config.userAgent = u"Marovelle\r\nX-Evil: 1"_s;
    agent = std::make_unique<SipUserAgent>(config, transport, media.factory(), clock);
    start();
    EXPECT_TRUE(transport.sent.isEmpty());
    EXPECT_EQ(agent->registration(), State::disconnected());
}

TEST(SipToken, LengthAndAlphabet)
{
    const QRegularExpression alphabet(u"^[a-z0-9]*$"_s);
    QSet<QChar> seen;
    // Length 0 must give an empty string, which is why the pattern uses "*".
    for (int length : {0, 1, 8, 16, 200}) {
        const QString token = SipUserAgent::token(length);
        EXPECT_EQ(token.size(), length);
        EXPECT_TRUE(alphabet.match(token).hasMatch());
        for (QChar c : token)
            seen.insert(c);
    }
    // The alphabet has 36 characters and the loop collects 225, so nearly all should turn up; the
    // limit lets up to five be missing by chance.
    EXPECT_GT(seen.size(), 30);
    EXPECT_TRUE(QRegularExpression(u"^[0-9a-f]{16}$"_s).match(SipUserAgent::clientNonce()).hasMatch());
}

} // namespace
