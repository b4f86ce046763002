// The call half of the user agent: INVITE with one digest retry, ACK for every final answer, CANCEL before the
// answer and BYE after it, each bounded by a timer rather than retransmissions. Every step that waited looks
// its call up again and stops when the call has been finished meanwhile.
#include "foundation/cancelledorfailed.h"
#include "foundation/clock.h"
#include "sipdigestchallenge.h"
#include "siperror.h"
#include "sipmedia.h"
#include "siptrace.h"
#include "sipuseragent.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

const QString allowedMethods = u"INVITE, ACK, CANCEL, BYE, OPTIONS"_s;

// "z9hG4bK" is the prefix RFC 3261 requires of a branch; the token behind it tells transactions
// apart. CANCEL and the ACK for a failure reuse the INVITE's branch instead of calling this.
QString newBranch()
{
    return "z9hG4bK"_L1 + SipUserAgent::token(12);
}

// A callee that would break the request URI or the To header: control characters, white space, "<", ">", '"'.
bool isUnsafeTarget(const QString& target)
{
    for (const QChar c : target) {
        if (c.category() == QChar::Other_Control || c.isSpace() || c == u'<' || c == u'>' || c == u'"')
            return true;
    }
    return false;
}

// A server may offer several challenges; the first one that parses is taken. None at all means the
// request cannot be retried, and the callers then end the call.
std::optional<SipDigestChallenge> firstChallenge(const SipMessage& response, qint64 status)
{
    for (const QString& value :
         response.headerValues(status == 401 ? u"WWW-Authenticate"_s : u"Proxy-Authenticate"_s)) {
        if (auto challenge = SipDigestChallenge::parse(value))
            return challenge;
    }
    return std::nullopt;
}

// Has to pair with the header read in firstChallenge: 401 is answered in Authorization, 407 in
// Proxy-Authorization.
QString credentialsHeader(qint64 status)
{
    return status == 401 ? u"Authorization"_s : u"Proxy-Authorization"_s;
}

} // namespace

void SipCall::hangup()
{
    QPointer<SipUserAgent> ua = m_ua;
    if (!ua)
        return;
    // The agent can be destroyed between the posting and the running of this step, so the weak
    // pointer is checked again inside. The id is copied because the SipCall itself may be gone by
    // then.
    QMetaObject::invokeMethod(
        ua.data(),
        [ua, id = m_id] {
            if (SipUserAgent* agent = ua.data())
                agent->m_scope.launch([agent, id] { return agent->doHangup(id); });
        },
        Qt::QueuedConnection);
}

QCoro::Task<std::shared_ptr<SipCall>> SipUserAgent::doInvite(QString target)
{
    if (m_registration.kind != SipRegistrationState::Kind::Registered) {
        SipTrace::log(u"✗ invite bị chặn: chưa đăng ký ("_s + m_registration.toString() + u')');
        throw SipError(SipError::Kind::NotRegistered);
    }
    if (isUnsafeTarget(target))
        throw SipError(SipError::Kind::InvalidTarget);
    SipTrace::log(u"▶ invite "_s + target.left(4) + u"… reg="_s + m_registration.toString());

    const QString callId = token(20);
    std::shared_ptr<SipMedia> media = m_makeMedia();
    QString offer;
    // The call is not in m_calls yet, so finish could not release the media; every failure,
    // cancellation included, has to close it here.
    try {
        offer = co_await media->makeOffer();
    } catch (...) {
        media->close();
        throw;
    }

    CallState state;
    // The constructor is private and open to the agent as a friend, which std::make_shared is not.
    state.call = std::shared_ptr<SipCall>(new SipCall(callId, this));
    state.media = media;
    state.target = target;
    state.requestURI = "sip:"_L1 + target + u'@' + m_config.domain;
    state.fromTag = token(8);
    state.inviteBranch = newBranch();
    state.offer = offer;
    // The timer runs from before the first send and spans the digest retry too. It holds just the
    // Call-ID and looks the call up when it fires, so a call that has ended or been confirmed is
    // left alone.
    state.timeout = startTimer(inviteTimeout, [callId](SipUserAgent& agent) {
        SipTrace::log(u"⏱ invite quá 45s chưa xác nhận"_s);
        if (auto it = agent.m_calls.find(callId); it != agent.m_calls.end() && !it->second.confirmed)
            agent.finish(callId, SipCallEvent::failed(408, u"Hết thời gian chờ"_s));
    });
    // A reference of its own: the state moves into the map, and finish may remove it while the
    // send below is waiting.
    std::shared_ptr<SipCall> call = state.call;
    m_calls.emplace(callId, std::move(state));
    // Sent before the INVITE goes out, so it comes first in the stream even when sending fails.
    call->m_events.send(SipCallEvent::calling());

    SipMessage invite = inviteMessage(callId, std::nullopt);
    try {
        co_await send(std::move(invite));
    } catch (const std::exception&) {
        // A cancellation passes on as it is. Any other failure ends the call with status 0, there
        // being no SIP answer to quote, and is thrown to the caller as well.
        rethrowIfCancelled();
        finish(callId, SipCallEvent::failed(0, u"Không gửi được lệnh gọi"_s));
        throw;
    }
    co_return call;
}

// The call must be in m_calls, or at() throws. CSeq and branch are read from its state, so a retry
// has to change them before calling this; offer, Call-ID and From tag stay the same.
SipMessage SipUserAgent::inviteMessage(const QString& callId, const std::optional<std::pair<QString, QString>>& auth)
{
    const CallState& call = m_calls.at(callId);
    SipMessage message = SipMessage::request(u"INVITE"_s, call.requestURI);
    message.add(u"Via"_s, via(call.inviteBranch));
    message.add(u"Max-Forwards"_s, u"70"_s);
    message.add(u"From"_s, "<sip:"_L1 + m_config.user + u'@' + m_config.domain + ">;tag="_L1 + call.fromTag);
    message.add(u"To"_s, u'<' + call.requestURI + u'>');
    message.add(u"Call-ID"_s, callId);
    message.add(u"CSeq"_s, QString::number(call.cseq) + " INVITE"_L1);
    message.add(u"Contact"_s, contact());
    message.add(u"Allow"_s, allowedMethods);
    message.add(u"User-Agent"_s, m_config.userAgent);
    message.add(u"Content-Type"_s, u"application/sdp"_s);
    if (auth)
        message.add(auth->first, auth->second);
    message.body = call.offer;
    return message;
}

// The ACK for a 2xx, BYE and CANCEL share the call's From, Call-ID and CSeq number; ACK-for-2xx and BYE go to
// the remote target along the route set with a new branch, CANCEL along the INVITE's own path.
SipMessage SipUserAgent::dialogRequest(const CallState& call, const QString& callId, const QString& method) const
{
    // A CANCEL has to match the INVITE it cancels, hence the same request URI, branch and CSeq
    // number, and neither a Route nor a To tag.
    const bool inDialog = method != "CANCEL"_L1;
    SipMessage message = SipMessage::request(method, inDialog ? call.remoteTarget.value_or(call.requestURI)
                                                              : call.requestURI);
    message.add(u"Via"_s, via(inDialog ? newBranch() : call.inviteBranch));
    message.add(u"Max-Forwards"_s, u"70"_s);
    if (inDialog) {
        for (const QString& route : call.routeSet)
            message.add(u"Route"_s, route);
    }
    message.add(u"From"_s, "<sip:"_L1 + m_config.user + u'@' + m_config.domain + ">;tag="_L1 + call.fromTag);
    QString to = u'<' + call.requestURI + u'>';
    if (inDialog && call.toTag)
        to += ";tag="_L1 + *call.toTag;
    message.add(u"To"_s, to);
    message.add(u"Call-ID"_s, callId);
    // With an INVITE numbered 2, its ACK carries "2 ACK" and its CANCEL "2 CANCEL"; sendBye raises
    // the number first, giving "3 BYE".
    message.add(u"CSeq"_s, QString::number(call.cseq) + u' ' + method);
    if (method == "BYE"_L1)
        message.add(u"User-Agent"_s, m_config.userAgent);
    return message;
}

// An iterator into m_calls is good only until the next co_await, as finish may remove the call
// meanwhile; hence the repeated lookups.
QCoro::Task<> SipUserAgent::handleInviteResponse(SipMessage response, QString callId, qint64 status)
{
    auto it = m_calls.find(callId);
    const auto cseq = response.cseq();
    // Answers to an earlier INVITE are dropped: once the digest retry has raised the number from 1
    // to 2, a late answer to 1 changes nothing.
    if (it == m_calls.end() || !cseq || cseq->first != it->second.cseq)
        co_return;
    // A provisional answer only fills an empty tag, while a final one replaces it, since the
    // device that answers need not be the one that rang. After 180 with tag a and 200 with tag b,
    // the BYE carries b.
    if (const auto tag = SipMessage::param(u"tag"_s, response.header(u"to"_s)); tag && (!it->second.toTag || status >= 200))
        it->second.toTag = tag;
    if (status == 100)
        co_return;

    if (status >= 101 && status <= 199) {
        // Several provisional answers may come, such as 180 and then 183; the listener hears of
        // ringing once.
        if (!it->second.ringing) {
            it->second.ringing = true;
            it->second.call->m_events.send(SipCallEvent::ringing());
        }
        const bool sdp = response.header(u"content-type"_s).value_or(QString()).toLower().contains("sdp"_L1);
        if (!it->second.appliedRemote && !response.body.isEmpty() && sdp) {
            // Set before the wait, so that a further answer arriving during applyAnswer does not
            // apply SDP a second time.
            it->second.appliedRemote = true;
            // The copy keeps the media object alive if the call is finished during the wait.
            std::shared_ptr<SipMedia> media = it->second.media;
            try {
                co_await media->applyAnswer(response.body);
            } catch (const std::exception&) {
                rethrowIfCancelled();
                co_return; // early media refused: the call goes on, and no later SDP is applied
            }
            if (auto again = m_calls.find(callId); again != m_calls.end())
                again->second.call->m_events.send(SipCallEvent::early());
        }
        co_return;
    }

    if (status >= 200 && status <= 299) {
        // Stopped before the answer is applied, so that slow media setup cannot time out a call
        // that has been answered.
        it->second.timeout.reset();
        // Without a Contact this stays empty, and ACK and BYE fall back to the original request
        // URI.
        it->second.remoteTarget = response.contactURI();
        QStringList routes = response.headerValues(u"record-route"_s);
        // The caller's route set is Record-Route in reverse: headers listing P2, P1 give the Route
        // order P1, P2.
        std::reverse(routes.begin(), routes.end());
        it->second.routeSet = routes;
        if (!it->second.appliedRemote && !response.body.isEmpty()) {
            it->second.appliedRemote = true;
            std::shared_ptr<SipMedia> media = it->second.media;
            // Carries the error text out of the handler, because C++ allows no co_await inside a
            // catch block.
            std::optional<QString> refusal;
            try {
                co_await media->applyAnswer(response.body);
            } catch (const std::exception& e) {
                rethrowIfCancelled();
                refusal = describeException(e).left(160);
            }
            // Nothing waits between this check and the lookup after the block, so that lookup
            // needs no test of its own.
            if (!m_calls.contains(callId))
                co_return;
            if (refusal) {
                // The callee has answered, so even refused audio takes an ACK and then a BYE. The
                // ACK goes first because it needs the INVITE's number, which sendBye raises. The
                // call ends here without waiting for the BYE's answer.
                co_await sendAck(callId);
                co_await sendBye(callId, std::nullopt);
                finish(callId, SipCallEvent::failed(488, u"Không nhận được âm thanh ("_s + *refusal + u')'));
                co_return;
            }
        }
        it = m_calls.find(callId);
        // Set before the ACK is sent, so that a hangup during that wait takes the BYE path in
        // doHangup and not the CANCEL path.
        it->second.confirmed = true;
        co_await sendAck(callId);
        it = m_calls.find(callId);
        if (it == m_calls.end())
            co_return;
        if (it->second.cancelRequested)
            co_await sendBye(callId, std::nullopt); // hung up before the answer came: end it at once
        else
            it->second.call->m_events.send(SipCallEvent::connected());
        co_return;
    }

    if (status == 401 || status == 407) {
        // The ACK must carry the number and branch of the refused INVITE, so it goes out before
        // both change below.
        co_await sendAckForFailure(callId, response);
        it = m_calls.find(callId);
        if (it == m_calls.end())
            co_return;
        // One retry per call: a second challenge, or one that does not parse, counts as a refusal
        // of the account.
        const auto challenge = it->second.authSent ? std::nullopt : firstChallenge(response, status);
        if (!challenge) {
            finish(callId, SipCallEvent::failed(status, u"Tổng đài từ chối tài khoản gọi"_s));
            co_return;
        }
        it->second.authSent = true;
        // The retry is a new transaction, with a new number and branch. Both are set before
        // inviteMessage reads them.
        it->second.cseq += 1;
        it->second.inviteBranch = newBranch();
        const QString value = challenge->authorization(m_config.user, m_config.password, u"INVITE"_s,
                                                       it->second.requestURI, 1, clientNonce());
        SipMessage retry = inviteMessage(callId, std::pair{credentialsHeader(status), value});
        // A retry that cannot be sent is left to the INVITE timer.
        auto sending = send(std::move(retry));
        co_await bestEffort(std::move(sending));
        co_return;
    }

    // Every other final answer ends the call, redirects included: a 3xx is acknowledged and
    // reported as failed, not followed.
    co_await sendAckForFailure(callId, response);
    it = m_calls.find(callId);
    if (it == m_calls.end())
        co_return;
    // 487 is the usual answer to an INVITE that was cancelled. It counts as a normal end only if
    // this side asked for it; otherwise it is a failure like the rest.
    if (status == 487 && it->second.cancelRequested) {
        finish(callId, SipCallEvent::ended(u"Đã huỷ"_s));
    } else {
        const QString reason = response.reason.value_or(QString());
        finish(callId, SipCallEvent::failed(status, reason.isEmpty() ? u"Cuộc gọi thất bại"_s : reason));
    }
}

// This ACK belongs to the INVITE's own transaction, so it repeats that request URI, branch and
// number.
QCoro::Task<> SipUserAgent::sendAckForFailure(QString callId, SipMessage response)
{
    const auto it = m_calls.find(callId);
    if (it == m_calls.end())
        co_return;
    const CallState& call = it->second;
    SipMessage ack = SipMessage::request(u"ACK"_s, call.requestURI);
    ack.add(u"Via"_s, via(call.inviteBranch));
    ack.add(u"Max-Forwards"_s, u"70"_s);
    ack.add(u"From"_s, "<sip:"_L1 + m_config.user + u'@' + m_config.domain + ">;tag="_L1 + call.fromTag);
    // Taken from the answer so that the callee's tag is included; the stored URI is the fallback.
    ack.add(u"To"_s, response.header(u"to"_s).value_or(u'<' + call.requestURI + u'>'));
    ack.add(u"Call-ID"_s, callId);
    ack.add(u"CSeq"_s, QString::number(call.cseq) + " ACK"_L1);
    auto sending = send(std::move(ack));
    co_await bestEffort(std::move(sending));
}

// Relies on handleInviteResponse having stored tag, remote target and routes first. An ACK gets no
// answer, so no timer is started.
QCoro::Task<> SipUserAgent::sendAck(QString callId)
{
    const auto it = m_calls.find(callId);
    if (it == m_calls.end())
        co_return;
    SipMessage ack = dialogRequest(it->second, callId, u"ACK"_s);
    auto sending = send(std::move(ack));
    co_await bestEffort(std::move(sending));
}

QCoro::Task<> SipUserAgent::sendBye(QString callId, std::optional<std::pair<QString, QString>> auth)
{
    const auto it = m_calls.find(callId);
    if (it == m_calls.end())
        co_return;
    CallState& call = it->second;
    // The first BYE raises the number and starts the one timer that bounds the whole exchange; a
    // repeat with credentials raises the number again but gets no new timer. After INVITE 2 that
    // makes BYE 3, then BYE 4.
    if (!call.byeSent) {
        call.byeSent = true;
        call.cseq += 1;
        startCallTimer(callId, byeTimeout);
    } else if (auth) {
        call.cseq += 1;
    }
    SipMessage bye = dialogRequest(call, callId, u"BYE"_s);
    if (auth)
        bye.add(auth->first, auth->second);
    auto sending = send(std::move(bye));
    co_await bestEffort(std::move(sending));
}

QCoro::Task<> SipUserAgent::handleByeResponse(SipMessage response, QString callId, qint64 status)
{
    auto it = m_calls.find(callId);
    // Provisional answers are ignored. A final one ends the call whatever its status, unless it is
    // a challenge that can still be answered.
    if (it == m_calls.end() || (status >= 100 && status <= 199))
        co_return;
    if ((status == 401 || status == 407) && !it->second.byeAuthSent) {
        if (const auto challenge = firstChallenge(response, status)) {
            it->second.byeAuthSent = true;
            // The digest covers the URI, so this must be the same choice dialogRequest makes for
            // the BYE's request line.
            const QString uri = it->second.remoteTarget.value_or(it->second.requestURI);
            const QString value =
                challenge->authorization(m_config.user, m_config.password, u"BYE"_s, uri, 1, clientNonce());
            std::optional<std::pair<QString, QString>> credentials = std::pair{credentialsHeader(status), value};
            co_await sendBye(callId, std::move(credentials));
            co_return;
        }
    }
    finish(callId, SipCallEvent::ended(u"Đã cúp máy"_s));
}

QCoro::Task<> SipUserAgent::doHangup(QString callId)
{
    auto it = m_calls.find(callId);
    if (it == m_calls.end())
        co_return;
    // A confirmed call is ended by BYE, an unanswered one by a single CANCEL. After the CANCEL the
    // call stays in m_calls until a final answer or a timer ends it.
    if (it->second.confirmed) {
        co_await sendBye(callId, std::nullopt);
        co_return;
    }
    if (it->second.cancelRequested)
        co_return;
    // Set before the send, so that an answer arriving meanwhile is seen as crossing the hangup and
    // is ended with a BYE.
    it->second.cancelRequested = true;
    SipMessage cancel = dialogRequest(it->second, callId, u"CANCEL"_s);
    auto sending = send(std::move(cancel));
    co_await bestEffort(std::move(sending));
    startCallTimer(callId, cancelTimeout);
}

// The CANCEL and BYE timers run to their end (only the agent's destruction stops them) and then end the call
// as cancelled if nothing else has ended it.
void SipUserAgent::startCallTimer(const QString& callId, std::chrono::seconds delay)
{
    m_scope.launch([this, callId, delay]() -> QCoro::Task<> {
        co_await m_clock.sleep(delay);
        // Does nothing if the call has ended in the meantime.
        finish(callId, SipCallEvent::ended(u"Đã huỷ"_s));
    });
}

void SipUserAgent::finish(const QString& callId, const SipCallEvent& event)
{
    // Taking the call out of the map first makes a second finish a no-op, so the listener gets one
    // final event however many timers and answers compete.
    auto node = m_calls.extract(callId);
    if (node.empty())
        return;
    CallState& call = node.mapped();
    call.timeout.reset();
    call.media->close();
    // The event has to precede the end of the stream, because SipChannel drops whatever is sent
    // after finish().
    call.call->m_events.send(event);
    call.call->m_events.finish();
}

} // namespace marovelle
