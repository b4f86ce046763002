/*
 * Checks how the SIP agent answers requests that reach it, and what it ignores. The fixture hands
 * raw SIP text to the agent and keeps what the agent sends in a transport, so a test compares the
 * number of sent messages before and after a delivery and reads the last one as the reply. Both
 * tests end by checking the registration state.
 */
#include "sipagentfixture.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::sipResponse;
using marovelle::testing::SipAgentTest;
using State = marovelle::SipRegistrationState;

namespace {

using Requests = SipAgentTest;

// Names keep their order and repeats, so two Via lines give two entries. Content-Length is left
// out however it is spelled.
QStringList headerNames(const SipMessage& message)
{
    QStringList names;
    for (const auto& header : message.headers) {
        if (SipMessage::canonical(header.name) != u"content-length"_s)
            names.append(header.name);
    }
    return names;
}

TEST_F(Requests, RequestsFromThePbxAreAnsweredByMethod)
{
    registerAgent();
    // An empty status means that no reply may be sent, as for ACK and CANCEL; the reason is then
    // not read.
    struct Case {
        QString method;
        QString to;
        std::optional<int> status;
        QString reason;
    };
    const Case cases[] = {
        {u"OPTIONS"_s, u"<sip:1001@pbx.example.vn>"_s, 200, u"OK"_s},
        {u"OPTIONS"_s, u"<sip:1001@pbx.example.vn>;tag=keep"_s, 200, u"OK"_s},
        {u"NOTIFY"_s, u"<sip:1001@pbx.example.vn>"_s, 200, u"OK"_s},
        {u"MESSAGE"_s, u"<sip:1001@pbx.example.vn>"_s, 200, u"OK"_s},
        {u"INVITE"_s, u"<sip:1001@pbx.example.vn>"_s, 486, u"Busy Here"_s},
        {u"BYE"_s, u"<sip:1001@pbx.example.vn>;tag=x"_s, 200, u"OK"_s},
        {u"SUBSCRIBE"_s, u"<sip:1001@pbx.example.vn>"_s, 501, u"Not Implemented"_s},
        {u"ACK"_s, u"<sip:1001@pbx.example.vn>;tag=x"_s, std::nullopt, QString()},
        {u"CANCEL"_s, u"<sip:1001@pbx.example.vn>"_s, std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.toStdString());
        const qsizetype before = transport.sent.size();
        deliver(u"%1 sip:abc@x.invalid;transport=ws SIP/2.0\r\nVia: SIP/2.0/WS 127.0.0.1:5060;branch=z9hG4bKa\r\n"
                "Via: SIP/2.0/UDP 127.0.0.1:6000;branch=z9hG4bKb\r\nFrom: <sip:sipp@127.0.0.1>;tag=f1\r\nTo: %2\r\n"
                "Call-ID: remote-1\r\nCSeq: 7 %1\r\nMax-Forwards: 69\r\nContent-Length: 0\r\n\r\n"_s.arg(c.method, c.to));
        if (!c.status) {
            EXPECT_EQ(transport.sent.size(), before);
            continue;
        }
        ASSERT_EQ(transport.sent.size(), before + 1);
        const SipMessage reply = transport.last();
        EXPECT_EQ(reply.status, *c.status);
        EXPECT_EQ(reply.reason, c.reason);
        EXPECT_EQ(headerNames(reply),
                  (QStringList{u"Via"_s, u"Via"_s, u"From"_s, u"To"_s, u"Call-ID"_s, u"CSeq"_s, u"User-Agent"_s}));
        EXPECT_EQ(reply.headerValues(u"via"_s),
                  (QStringList{u"SIP/2.0/WS 127.0.0.1:5060;branch=z9hG4bKa"_s, u"SIP/2.0/UDP 127.0.0.1:6000;branch=z9hG4bKb"_s}));
        EXPECT_EQ(reply.header(u"cseq"_s), u"7 "_s + c.method);
        // A To that already has a tag comes back unchanged; one without gains a tag of eight
        // lowercase letters or digits, such as ab12cd34.
        if (c.to.contains(u"tag="_s))
            EXPECT_EQ(reply.header(u"to"_s), c.to);
        else
            EXPECT_TRUE(QRegularExpression(u"^<sip:1001@pbx.example.vn>;tag=[a-z0-9]{8}$"_s).match(*reply.header(u"to"_s)).hasMatch());
    }
    EXPECT_EQ(agent->registration(), State::registered());
}

TEST_F(Requests, UnreadableTextsAndUnknownResponsesAreDropped)
{
    start();
    // One text is not SIP, one response has a Call-ID the agent does not know and one has no
    // Call-ID. Taking either 200 for the answer to REGISTER would move the state on from
    // connecting.
    deliver(u"garbage"_s);
    deliver(u"SIP/2.0 200 OK\r\nCall-ID: other\r\nCSeq: 1 REGISTER\r\n\r\n"_s);
    deliver(u"SIP/2.0 200 OK\r\nCSeq: 1 REGISTER\r\n\r\n"_s);
    EXPECT_EQ(agent->registration(), State::connecting());
    EXPECT_EQ(transport.sent.size(), 1);
    EXPECT_TRUE(traceText().contains(u"✗ không parse được gói"_s));
}

} // namespace
