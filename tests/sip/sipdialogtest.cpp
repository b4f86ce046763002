/*
 * Drives outgoing calls through their whole life against scripted replies and checks both the SIP
 * messages sent and the events the caller sees. Each test starts with a registered agent and an
 * empty list of sent messages. A call places an INVITE and remembers it, answers are built from
 * that remembered message, and a test must refresh it after a challenge because the agent then
 * sends a new one. Hangup, timers and late or repeated replies are played in different orders,
 * since the outcome depends on which comes first.
 */
#include "sip/sipdigestchallenge.h"
#include "sip/siperror.h"
#include "sipagentfixture.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;
using marovelle::fakes::sipResponse;
using marovelle::fakes::StandInMedia;
using marovelle::testing::SipAgentTest;
using marovelle::testing::await;
using Event = marovelle::SipCallEvent;

namespace {

const QString remoteSDP = u"v=0\r\no=- 2 2 IN IP4 127.0.0.2\r\ns=-\r\nc=IN IP4 127.0.0.2\r\nt=0 0\r\nm=audio 50000 RTP/AVP 0\r\n"_s;

class Dialogs : public SipAgentTest {
protected:
    void SetUp() override
    {
        SipAgentTest::SetUp();
        registerAgent();
        // Drops the REGISTER requests, so that a test can count messages or expect none at all.
        transport.sent.clear();
    }

    std::shared_ptr<SipCall> call(const QString& target = u"0901234567"_s)
    {
        auto placed = await(agent->invite(target));
        // The newest INVITE is kept as the basis for answer(), which copies the identifying
        // headers of the request it replies to.
        invite = transport.requests(u"INVITE"_s).last();
        return placed;
    }
    void answer(int status, const QString& reason, const QList<SipMessage::Header>& headers = {},
                const QString& body = {}, const QString& toTag = u"callee"_s)
    {
        deliver(sipResponse(invite, status, reason, headers, toTag, body));
    }
    void hangup(const std::shared_ptr<SipCall>& placed)
    {
        placed->hangup();
        settle();
    }
    // 200 with SDP, Contact and two Record-Route headers.
    void answerCall()
    {
        // The order of the two Record-Route headers matters: the requests that follow must list
        // proxy2 before proxy1.
        answer(200, u"OK"_s,
               {{u"Record-Route"_s, u"<sip:proxy1;lr>"_s}, {u"Record-Route"_s, u"<sip:proxy2;lr>"_s},
                {u"Contact"_s, u"<sip:callee@10.0.0.9:5070;transport=udp>"_s}, {u"Content-Type"_s, u"application/sdp"_s}},
               remoteSDP);
    }

    SipMessage invite;
};

// Returns the names in wire order, since the tests fix the order as well as the set.
// Content-Length is left out in any spelling that canonical() recognises.
QStringList headerNames(const SipMessage& message)
{
    QStringList names;
    for (const auto& header : message.headers) {
        if (SipMessage::canonical(header.name) != u"content-length"_s)
            names.append(header.name);
    }
    return names;
}

TEST_F(Dialogs, InviteWireFormAndTargets)
{
    for (const QString& target : {u"0901234567"_s, u"1002@other.vn"_s, u"sip:1003"_s}) {
        SCOPED_TRACE(target.toStdString());
        auto placed = call(target);
        EXPECT_EQ(placed->id().size(), 20);
        EXPECT_EQ(invite.uri, u"sip:"_s + target + u"@pbx.example.vn"_s);
        EXPECT_EQ(headerNames(invite), (QStringList{u"Via"_s, u"Max-Forwards"_s, u"From"_s, u"To"_s, u"Call-ID"_s,
                                                    u"CSeq"_s, u"Contact"_s, u"Allow"_s, u"User-Agent"_s, u"Content-Type"_s}));
        EXPECT_EQ(invite.header(u"to"_s), u"<sip:"_s + target + u"@pbx.example.vn>"_s);
        EXPECT_EQ(invite.callId(), placed->id());
        EXPECT_EQ(invite.header(u"cseq"_s), u"1 INVITE"_s);
        EXPECT_TRUE(QRegularExpression(u"^<sip:1001@pbx.example.vn>;tag=[a-z0-9]{8}$"_s).match(*invite.header(u"from"_s)).hasMatch());
        EXPECT_EQ(invite.header(u"content-type"_s), u"application/sdp"_s);
        EXPECT_EQ(invite.body, StandInMedia::offerText());
        EXPECT_EQ(drain(placed->events()), QList<Event>{Event::calling()});
    }
    // The trace keeps the first four characters of the number, 0901, and hides the rest.
    EXPECT_TRUE(traceText().contains(u"▶ invite 0901… reg=registered"_s));
}

TEST_F(Dialogs, RefusedBeforeAnyMediaOrRequest)
{
    // Spaces, control characters, quotes and angle brackets would break the request line or the To
    // header. The line break is the gravest case, as the text after it would become a header of
    // its own.
    for (const QString& target : {u"09 01"_s, u"0901\r\nX: y"_s, u"<0901>"_s, u"\"0901"_s, u"09\t01"_s, u"09\u000101"_s}) {
        SCOPED_TRACE(target.toStdString());
        try {
            await(agent->invite(target));
            ADD_FAILURE() << "placed";
        } catch (const SipError& error) {
            EXPECT_EQ(error.kind(), SipError::Kind::InvalidTarget);
        }
    }
    // The target is checked before any media is created, so a refused call leaves nothing to
    // release.
    EXPECT_TRUE(media.made.isEmpty());
    EXPECT_TRUE(transport.sent.isEmpty());

    // After stop() even a well-formed target is refused, with a different error kind and a message
    // for the user.
    await(agent->stop());
    try {
        await(agent->invite(u"0901"_s));
        ADD_FAILURE() << "placed";
    } catch (const SipError& error) {
        EXPECT_EQ(error.kind(), SipError::Kind::NotRegistered);
        EXPECT_EQ(error.message(), u"Chưa kết nối tổng đài"_s);
    }
    EXPECT_TRUE(media.made.isEmpty());
    EXPECT_TRUE(traceText().contains(u"✗ invite bị chặn: chưa đăng ký (idle)"_s));
}

TEST_F(Dialogs, AFailedOfferOrFirstSendThrows)
{
    media.prepare = [](StandInMedia& m) { m.offerError = u"không có micro"_s; };
    EXPECT_THROW(await(agent->invite(u"0901"_s)), MessageError);
    ASSERT_EQ(media.made.size(), 1);
    EXPECT_EQ(media.made[0]->closes, 1);
    EXPECT_TRUE(transport.sent.isEmpty());

    media.prepare = {};
    transport.failSend = true;
    EXPECT_THROW(await(agent->invite(u"0901"_s)), MessageError);
    // The second failure comes later, when the offer exists but the INVITE cannot be sent, and the
    // media still has to be closed once.
    EXPECT_EQ(media.made[1]->closes, 1);
    EXPECT_EQ(clock.pendingDurations(), QList<std::chrono::milliseconds>{240s}); // no INVITE timer left
}

TEST_F(Dialogs, ProxyChallengeRingingEarlyMediaAnswerAndHangup)
{
    auto placed = call();
    answer(100, u"Trying"_s, {}, {}, {});
    answer(407, u"Proxy Authentication Required"_s, {{u"Proxy-Authenticate"_s, challenge(u"p1"_s)}});
    const QList<SipMessage> acks = transport.requests(u"ACK"_s);
    ASSERT_EQ(acks.size(), 1);
    // The ACK for a refusal belongs to the INVITE's own transaction: same URI, same branch and
    // same CSeq number. Its To header differs from the INVITE's by the tag taken from the
    // response.
    EXPECT_EQ(acks[0].uri, invite.uri);
    EXPECT_EQ(acks[0].viaBranch(), invite.viaBranch());
    EXPECT_EQ(acks[0].header(u"to"_s), invite.header(u"to"_s).value() + u";tag=callee"_s);
    EXPECT_EQ(acks[0].header(u"cseq"_s), u"1 ACK"_s);
    EXPECT_EQ(headerNames(acks[0]), (QStringList{u"Via"_s, u"Max-Forwards"_s, u"From"_s, u"To"_s, u"Call-ID"_s, u"CSeq"_s}));

    // Kept because answer() must now reply to the second INVITE, while the first is still needed
    // for comparison and for a late reply.
    const SipMessage first = invite;
    invite = transport.requests(u"INVITE"_s).last();
    // The retry is a new transaction within the same call, so CSeq goes from 1 to 2 and the branch
    // changes. From keeps its tag, and To stays without one, as the tag in the 407 set up no
    // dialog.
    EXPECT_EQ(invite.header(u"cseq"_s), u"2 INVITE"_s);
    EXPECT_NE(invite.viaBranch(), first.viaBranch());
    EXPECT_NE(invite.header(u"contact"_s), first.header(u"contact"_s));
    EXPECT_EQ(invite.header(u"to"_s), first.header(u"to"_s));
    EXPECT_EQ(invite.header(u"from"_s), first.header(u"from"_s));
    EXPECT_EQ(invite.body, first.body);
    EXPECT_EQ(headerNames(invite).last(), u"Proxy-Authorization"_s);
    const QString credentials = *invite.header(u"proxy-authorization"_s);
    // The client nonce differs from run to run, so it is read from the header and the expected
    // credentials are computed again with it. The count argument is 1, the first use of this
    // nonce.
    const QString cnonce = QRegularExpression(u"cnonce=\"([0-9a-f]{16})\""_s).match(credentials).captured(1);
    EXPECT_EQ(credentials, SipDigestChallenge::parse(challenge(u"p1"_s))->authorization(
                               u"1001"_s, u"pa55-secret"_s, u"INVITE"_s, *first.uri, 1, cnonce));

    // A late answer to the first attempt is ignored.
    deliver(sipResponse(first, 486, u"Busy Here"_s, {}, u"old"_s));
    EXPECT_EQ(transport.requests(u"ACK"_s).size(), 1);

    answer(180, u"Ringing"_s);
    answer(183, u"Session Progress"_s, {{u"Content-Type"_s, u"application/sdp"_s}}, remoteSDP);
    // A second session description during ringing is ignored: the first was already applied, and
    // neither the answers nor the events grow.
    answer(183, u"Session Progress"_s, {{u"Content-Type"_s, u"application/sdp"_s}}, u"v=1"_s);
    EXPECT_EQ(media.made[0]->answers, QStringList{remoteSDP});
    answerCall();
    EXPECT_EQ(media.made[0]->answers, QStringList{remoteSDP}); // the 2xx's SDP is not applied again
    // Five provisional and final replies plus a challenge come down to four events; 100, 407 and
    // the second 183 leave no trace here.
    EXPECT_EQ(drain(placed->events()), (QList<Event>{Event::calling(), Event::ringing(), Event::early(), Event::connected()}));

    const SipMessage ack = transport.requests(u"ACK"_s).last();
    // The ACK for a 2xx is a request of its own, unlike the earlier one. It goes to the callee's
    // Contact with a new branch and the recorded route reversed, but keeps the CSeq number 2 of
    // the INVITE it confirms.
    EXPECT_EQ(ack.uri, u"sip:callee@10.0.0.9:5070;transport=udp"_s);
    EXPECT_EQ(ack.headerValues(u"route"_s), (QStringList{u"<sip:proxy2;lr>"_s, u"<sip:proxy1;lr>"_s}));
    EXPECT_EQ(ack.header(u"to"_s), invite.header(u"to"_s).value() + u";tag=callee"_s);
    EXPECT_EQ(ack.header(u"cseq"_s), u"2 ACK"_s);
    EXPECT_NE(ack.viaBranch(), invite.viaBranch());
    EXPECT_EQ(headerNames(ack),
              (QStringList{u"Via"_s, u"Max-Forwards"_s, u"Route"_s, u"Route"_s, u"From"_s, u"To"_s, u"Call-ID"_s, u"CSeq"_s}));
    // Answered: the INVITE timer is gone.
    EXPECT_EQ(clock.pendingDurations(), QList<std::chrono::milliseconds>{240s});

    hangup(placed);
    const SipMessage bye = transport.last();
    EXPECT_EQ(bye.method, u"BYE"_s);
    EXPECT_EQ(bye.uri, ack.uri);
    // The BYE takes the next number, 3, because the ACK reused 2 and did not use one up.
    EXPECT_EQ(bye.header(u"cseq"_s), u"3 BYE"_s);
    EXPECT_EQ(bye.headerValues(u"route"_s), ack.headerValues(u"route"_s));
    EXPECT_EQ(headerNames(bye).last(), u"User-Agent"_s);
    deliver(sipResponse(bye, 200, u"OK"_s));
    // The earlier drain took the first four events, so the end is the one event left, and the
    // stream closes after it.
    EXPECT_EQ(drain(placed->events()), QList<Event>{Event::ended(u"Đã cúp máy"_s)});
    EXPECT_TRUE(placed->events().atEnd());
    EXPECT_EQ(media.made[0]->closes, 1);
}

TEST_F(Dialogs, FinalFailures)
{
    // The answers are sent in turn, all with the same headers. The acks number counts the final
    // responses, since each has to be acknowledged, including a 401 that leads to a retry.
    struct Case {
        QList<std::pair<int, QString>> answers;
        QList<SipMessage::Header> headers;
        Event final;
        int acks;
    };
    // An empty reason is replaced by a general text. A 487 that we did not ask for counts as a
    // failure. A second 401, or a challenge that is not Digest, ends the call with the text for a
    // refused account.
    const Case cases[] = {
        {{{486, u"Busy Here"_s}}, {}, Event::failed(486, u"Busy Here"_s), 1},
        {{{486, QString()}}, {}, Event::failed(486, u"Cuộc gọi thất bại"_s), 1},
        {{{487, u"Request Terminated"_s}}, {}, Event::failed(487, u"Request Terminated"_s), 1},
        {{{401, u"Unauthorized"_s}, {401, u"Unauthorized"_s}}, {{u"WWW-Authenticate"_s, challenge()}},
         Event::failed(401, u"Tổng đài từ chối tài khoản gọi"_s), 2},
        {{{401, u"Unauthorized"_s}}, {{u"WWW-Authenticate"_s, u"Basic x"_s}}, Event::failed(401, u"Tổng đài từ chối tài khoản gọi"_s), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.final.toString().toStdString());
        transport.sent.clear();
        auto placed = call();
        for (const auto& [status, reason] : c.answers) {
            answer(status, reason, c.headers);
            // After a 401 this may be a new INVITE, and the next answer must match it. If none was
            // sent, the same one is found again.
            invite = transport.requests(u"INVITE"_s).last();
        }
        EXPECT_EQ(drain(placed->events()), (QList<Event>{Event::calling(), c.final}));
        EXPECT_EQ(transport.requests(u"ACK"_s).size(), c.acks);
        EXPECT_EQ(media.made.last()->closes, 1);
    }
}

// A CANCEL names its INVITE by the same URI, branch and CSeq number, and its To has no tag yet.
// The call is not over when it is sent: the final response to the INVITE, or a timer, ends it.
TEST_F(Dialogs, CancelBeforeTheAnswer)
{
    auto placed = call();
    hangup(placed);
    hangup(placed); // the second sends nothing more
    const QList<SipMessage> cancels = transport.requests(u"CANCEL"_s);
    ASSERT_EQ(cancels.size(), 1);
    EXPECT_EQ(cancels[0].uri, invite.uri);
    EXPECT_EQ(cancels[0].viaBranch(), invite.viaBranch());
    EXPECT_EQ(cancels[0].header(u"cseq"_s), u"1 CANCEL"_s);
    EXPECT_EQ(cancels[0].header(u"to"_s), invite.header(u"to"_s));
    deliver(sipResponse(cancels[0], 200, u"OK"_s)); // a response to CANCEL is dropped
    answer(487, u"Request Terminated"_s);
    EXPECT_EQ(transport.requests(u"ACK"_s).size(), 1);
    EXPECT_EQ(drain(placed->events()), (QList<Event>{Event::calling(), Event::ended(u"Đã huỷ"_s)}));

    // Without any final response the call ends 4 s after the CANCEL; a 2xx after that is not answered.
    transport.sent.clear();
    placed = call();
    hangup(placed);
    // The two steps pin the limit exactly: at 3999 ms the stream is open, and one millisecond
    // later the call has ended.
    clock.advance(3999ms);
    EXPECT_FALSE(placed->events().atEnd());
    clock.advance(1ms);
    EXPECT_EQ(drain(placed->events()), (QList<Event>{Event::calling(), Event::ended(u"Đã huỷ"_s)}));
    answerCall();
    // The call was forgotten when the timer fired, so a late 200 finds nothing to confirm.
    EXPECT_TRUE(transport.requests(u"ACK"_s).isEmpty());
}

// Covers a hangup that crosses the callee's answer on the wire. The 200 still has to be
// acknowledged and the dialog then closed with BYE, and the caller sees the text for a hung-up
// call with no connected event in between.
TEST_F(Dialogs, AnAnswerAfterHangupIsAcknowledgedAndEnded)
{
    auto placed = call();
    hangup(placed);
    answerCall();
    EXPECT_EQ(transport.requests(u"ACK"_s).size(), 1);
    ASSERT_EQ(transport.requests(u"BYE"_s).size(), 1);
    deliver(sipResponse(transport.requests(u"BYE"_s)[0], 200, u"OK"_s));
    EXPECT_EQ(drain(placed->events()), (QList<Event>{Event::calling(), Event::ended(u"Đã cúp máy"_s)}));
}

TEST_F(Dialogs, HangupWhileTheAnswerIsAppliedEndsWithoutConnecting)
{
    // Holds the answer half applied, so the hangup falls between the arrival of the 200 and the
    // point where the call would count as connected.
    media.prepare = [](StandInMedia& m) { m.holdAnswer = true; };
    auto placed = call();
    answerCall();
    ASSERT_TRUE(media.made[0]->answerHeld());
    hangup(placed);
    // The call is not yet connected at this moment, so the hangup chooses CANCEL; the BYE follows
    // once the answer has been applied.
    EXPECT_EQ(transport.requests(u"CANCEL"_s).size(), 1);
    media.made[0]->releaseAnswer();
    settle();
    EXPECT_EQ(transport.requests(u"ACK"_s).size(), 1);
    EXPECT_EQ(transport.requests(u"BYE"_s).size(), 1);
    // No end event yet: the BYE has not been answered and its timer has not run out.
    EXPECT_EQ(drain(placed->events()), QList<Event>{Event::calling()});
}

TEST_F(Dialogs, ByeTwiceThenItsTimer)
{
    auto placed = call();
    answerCall();
    hangup(placed);
    hangup(placed);
    const QList<SipMessage> byes = transport.requests(u"BYE"_s);
    ASSERT_EQ(byes.size(), 2);
    // The repeated BYE keeps CSeq 2 but gets a new branch, and the second hangup replaces the 5 s
    // timer instead of adding another.
    EXPECT_EQ(byes[0].header(u"cseq"_s), u"2 BYE"_s);
    EXPECT_EQ(byes[1].header(u"cseq"_s), u"2 BYE"_s);
    EXPECT_NE(byes[0].viaBranch(), byes[1].viaBranch());
    EXPECT_EQ(clock.pendingDurations(), (QList<std::chrono::milliseconds>{5s, 240s})); // one BYE timer
    clock.advance(5s);
    // When no reply to BYE arrives, the timer ends the call with the text used for a cancelled
    // one, not the one for an answered BYE.
    EXPECT_EQ(drain(placed->events()), (QList<Event>{Event::calling(), Event::connected(), Event::ended(u"Đã huỷ"_s)}));
    deliver(sipResponse(byes[0], 200, u"OK"_s)); // the call is gone: nothing more
    EXPECT_TRUE(placed->events().atEnd());
}

TEST_F(Dialogs, ProxyChallengeToBye)
{
    auto placed = call();
    answerCall();
    hangup(placed);
    const SipMessage bye = transport.last();
    deliver(sipResponse(bye, 407, u"Proxy Authentication Required"_s, {{u"Proxy-Authenticate"_s, challenge(u"b1"_s)}}));
    const SipMessage retry = transport.last();
    EXPECT_EQ(retry.method, u"BYE"_s);
    // The challenged BYE is sent again under the next number, 3, with a digest computed for the
    // method BYE and the callee's Contact address, not for the INVITE.
    EXPECT_EQ(retry.header(u"cseq"_s), u"3 BYE"_s);
    const QString credentials = retry.header(u"proxy-authorization"_s).value_or(QString());
    const QString cnonce = QRegularExpression(u"cnonce=\"([0-9a-f]{16})\""_s).match(credentials).captured(1);
    EXPECT_EQ(credentials, SipDigestChallenge::parse(challenge(u"b1"_s))->authorization(
                               u"1001"_s, u"pa55-secret"_s, u"BYE"_s, u"sip:callee@10.0.0.9:5070;transport=udp"_s, 1, cnonce));
    // A second challenge, even with a fresh nonce, is not answered: the call ends normally for the
    // user and the count stays at two BYEs.
    deliver(sipResponse(retry, 407, u"Proxy Authentication Required"_s, {{u"Proxy-Authenticate"_s, challenge(u"b2"_s)}}));
    EXPECT_EQ(transport.requests(u"BYE"_s).size(), 2);
    EXPECT_EQ(drain(placed->events()), (QList<Event>{Event::calling(), Event::connected(), Event::ended(u"Đã cúp máy"_s)}));
}

TEST_F(Dialogs, RefusedAnswerSdpSendsAckAndByeWithTheCutText)
{
    // Longer than the 160 characters kept, so the expected event shows the cut: 300 characters go
    // in, 160 come out between the brackets.
    const QString long300 = QString(300, u'á');
    media.prepare = [&](StandInMedia& m) { m.answerError = long300; };
    auto placed = call();
    answerCall();
    // The callee believes the call is up after its 200, so the unusable audio description still
    // requires an ACK, followed by a BYE. The failure is reported without waiting for the reply to
    // that BYE.
    EXPECT_EQ(transport.requests(u"ACK"_s).size(), 1);
    EXPECT_EQ(transport.requests(u"BYE"_s).size(), 1);
    EXPECT_EQ(drain(placed->events()),
              (QList<Event>{Event::calling(), Event::failed(488, u"Không nhận được âm thanh ("_s + long300.left(160) + u')')}));
}

TEST_F(Dialogs, RepeatedAnswerIsAcknowledgedAgain)
{
    auto placed = call();
    answer(200, u"OK"_s); // no SDP anywhere: accepted without applying
    // A callee repeats its 200 until an ACK arrives, so a copy must be acknowledged again. It also
    // raises a second connected event, which listeners have to tolerate.
    answer(200, u"OK"_s);
    EXPECT_TRUE(media.made[0]->answers.isEmpty());
    EXPECT_EQ(transport.requests(u"ACK"_s).size(), 2);
    EXPECT_EQ(drain(placed->events()), (QList<Event>{Event::calling(), Event::connected(), Event::connected()}));
}

TEST_F(Dialogs, ProvisionalSdpNeedsAnSdpContentType)
{
    auto placed = call();
    // With another content type the body is not applied, and this 183 produces no event at all.
    answer(183, u"Session Progress"_s, {{u"Content-Type"_s, u"text/plain"_s}}, remoteSDP);
    // The type is compared without regard to case, and one response can give two events: ringing
    // for the 180, then early for its audio.
    answer(180, u"Ringing"_s, {{u"Content-Type"_s, u"Application/SDP"_s}}, remoteSDP);
    EXPECT_EQ(media.made[0]->answers, QStringList{remoteSDP});
    EXPECT_EQ(drain(placed->events()), (QList<Event>{Event::calling(), Event::ringing(), Event::early()}));
}

TEST_F(Dialogs, InviteTimer)
{
    auto placed = call();
    answer(180, u"Ringing"_s);
    // Ringing does not restart the limit: 44 s pass without effect and the 45th ends the call.
    clock.advance(44s);
    EXPECT_FALSE(placed->events().atEnd());
    clock.advance(1s);
    EXPECT_EQ(drain(placed->events()),
              (QList<Event>{Event::calling(), Event::ringing(), Event::failed(408, u"Hết thời gian chờ"_s)}));
    // The timeout is a purely local end, since no CANCEL goes out to the callee.
    EXPECT_TRUE(transport.requests(u"CANCEL"_s).isEmpty());
    EXPECT_TRUE(traceText().contains(u"⏱ invite quá 45s chưa xác nhận"_s));
}

TEST_F(Dialogs, TheFarEndHangsUp)
{
    auto placed = call();
    answerCall();
    // Counted after the ACK has gone out, so the one further message must be the reply to the BYE.
    const qsizetype before = transport.sent.size();
    // Seen from the callee, the roles are swapped: From carries its tag, and To is our own From
    // header with our tag. With the Call-ID these identify the dialog, and the CSeq numbering of
    // that side starts at its own 1.
    deliver(u"BYE sip:abc@x.invalid;transport=ws SIP/2.0\r\nVia: SIP/2.0/WS 127.0.0.1;branch=z9hG4bKz\r\n"
            "From: <sip:0901234567@pbx.example.vn>;tag=callee\r\nTo: %1\r\nCall-ID: %2\r\nCSeq: 1 BYE\r\n\r\n"_s
                .arg(*invite.header(u"from"_s), placed->id()));
    ASSERT_EQ(transport.sent.size(), before + 1);
    EXPECT_EQ(transport.last().status, 200);
    EXPECT_EQ(drain(placed->events()),
              (QList<Event>{Event::calling(), Event::connected(), Event::ended(u"Bên kia đã cúp máy"_s)}));
}

TEST_F(Dialogs, HangupAfterTheAgentIsGoneDoesNothing)
{
    auto placed = call();
    // The caller may hold the call longer than the agent lives, so hangup() must cope with an
    // agent that no longer exists.
    agent.reset();
    settle();
    placed->hangup();
    settle();
    EXPECT_TRUE(transport.requests(u"CANCEL"_s).isEmpty());
}

} // namespace
