/*
 * Checks the text form of SIP messages in both directions: parsing into a start line, headers and
 * body, writing back to wire form, and the accessors that pick values out of headers. Most tests
 * are tables of input and expected result, run row by row under SCOPED_TRACE so that a failure
 * shows its input. Header names are stored as written and compared in a canonical form, which is
 * why compact and full names can be mixed throughout. Content-Length is derived from the body when
 * a message is written, so a stored value matters only while parsing.
 */
#include "sip/sipmessage.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

TEST(SipMessageParse, StartLines)
{
    // A null pointer stands for an absent optional and "" for one that is present but empty:
    // "SIP/2.0 200" has an empty reason, while a request has none.
    struct Case {
        const char* text;
        bool parses;
        std::optional<qint64> status;
        const char* reason;
        const char* method;
        const char* uri;
    };
    // Spaces before the reason are skipped but those inside it stay, as in "Busy  Here". The
    // status must fit a qint64, so twenty nines fail the whole parse. A request line splits on
    // runs of spaces, needs SIP/2.0 as its third word and ignores what follows; "SIP/2.0/WS 200
    // OK" is neither form, since its third word is OK.
    const Case cases[] = {
        {"SIP/2.0 180 Ringing\r\nCall-ID: abc\r\n\r\n", true, 180, "Ringing", nullptr, nullptr},
        {"SIP/2.0 200\r\n\r\n", true, 200, "", nullptr, nullptr},
        {"SIP/2.0 486   Busy  Here\r\n\r\n", true, 486, "Busy  Here", nullptr, nullptr},
        {"SIP/2.0 +200 OK\r\n\r\n", true, 200, "OK", nullptr, nullptr},
        {"SIP/2.0 OK 200\r\n\r\n", false, std::nullopt, nullptr, nullptr, nullptr},
        {"SIP/2.0 99999999999999999999 Big\r\n\r\n", false, std::nullopt, nullptr, nullptr, nullptr},
        {"SIP/2.0 \r\n\r\n", false, std::nullopt, nullptr, nullptr, nullptr},
        {"INVITE sip:1001@pbx SIP/2.0\r\n\r\n", true, std::nullopt, nullptr, "INVITE", "sip:1001@pbx"},
        {"OPTIONS  sip:x   SIP/2.0 trailing\r\n\r\n", true, std::nullopt, nullptr, "OPTIONS", "sip:x"},
        {"INVITE sip:1001@pbx\r\n\r\n", false, std::nullopt, nullptr, nullptr, nullptr},
        {"INVITE sip:1001@pbx HTTP/1.1\r\n\r\n", false, std::nullopt, nullptr, nullptr, nullptr},
        {"", false, std::nullopt, nullptr, nullptr, nullptr},
        {"SIP/2.0/WS 200 OK\r\n\r\n", false, std::nullopt, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto message = SipMessage::parse(QString::fromUtf8(c.text));
        // A mismatch here ends the whole test, not just the row, because the fields below cannot
        // be read from an empty optional.
        ASSERT_EQ(message.has_value(), c.parses);
        if (!message)
            continue;
        EXPECT_EQ(message->status, c.status);
        EXPECT_EQ(message->reason, c.reason ? std::optional(QString::fromUtf8(c.reason)) : std::nullopt);
        EXPECT_EQ(message->method, c.method ? std::optional(QString::fromUtf8(c.method)) : std::nullopt);
        EXPECT_EQ(message->uri, c.uri ? std::optional(QString::fromUtf8(c.uri)) : std::nullopt);
        EXPECT_EQ(message->isRequest(), c.method != nullptr);
        EXPECT_EQ(message->isResponse(), c.status.has_value());
    }
}

TEST(SipMessageParse, HeadersFoldedCompactAndDropped)
{
    // The input mixes compact and full names, a value folded over three lines, a line without a
    // colon, a line led by a space, and a lone CR inside a name.
    const auto message = SipMessage::parse(u"SIP/2.0 180 Ringing\r\n"
                                           "v: SIP/2.0/WSS a;branch=z9hG4bK1\r\n"
                                           "Via: SIP/2.0/WSS b;branch=z9hG4bK2\r\n"
                                           "i: abc\r\n"
                                           "Subject: a\r\n"
                                           "  b\r\n"
                                           "\tc \r\n"
                                           "no colon here\r\n"
                                           " X-Led: value\r\n"
                                           "Bare\rCR: kept\r\n"
                                           "\r\n"_s);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->callId(), u"abc"_s);
    EXPECT_EQ(message->header(u"Call-ID"_s), u"abc"_s);
    EXPECT_EQ(message->headerValues(u"via"_s),
              (QStringList{u"SIP/2.0/WSS a;branch=z9hG4bK1"_s, u"SIP/2.0/WSS b;branch=z9hG4bK2"_s}));
    // The lookup name is canonicalised too, so "V" finds both the v and the Via header.
    EXPECT_EQ(message->headerValues(u"V"_s).size(), 2);
    // With several Via headers the branch comes from the first one.
    EXPECT_EQ(message->viaBranch(), u"z9hG4bK1"_s);
    // Each continuation line is trimmed and joined with a single space, so "a", "  b" and "\tc "
    // become "a b c".
    EXPECT_EQ(message->header(u"subject"_s), u"a b c"_s);
    // The line without ":" is dropped; the space-led line after it has nothing to continue.
    EXPECT_EQ(message->header(u"x-led"_s), u"value"_s);
    // A CR without LF does not end a line, so it stays part of the name.
    EXPECT_EQ(message->header(u"Bare\rCR"_s), u"kept"_s);
    // The six are v, Via, i, Subject, X-Led and the name with the CR; folded lines add no entry of
    // their own.
    EXPECT_EQ(message->headers.size(), 6);
    EXPECT_EQ(message->headers[0].name, u"v"_s); // names stay as written
}

TEST(SipMessageParse, BodyAndContentLength)
{
    struct Case {
        QString text;
        QString body;
    };
    // The length counts UTF-8 bytes, not characters: "aệ" is 1 + 3 = 4 bytes, so 4 drops only the
    // "b". A length that is too large, negative or not a number leaves the body as received, while
    // 0 empties it. Only the first empty line separates head from body, so later ones belong to
    // the body.
    const Case cases[] = {
        {u"SIP/2.0 200 OK\r\nContent-Length: 3\r\n\r\nabcdef"_s, u"abc"_s},
        {u"SIP/2.0 200 OK\r\nl: 3\r\n\r\nabcdef"_s, u"abc"_s},
        {u"SIP/2.0 200 OK\r\nContent-Length: 10\r\n\r\nabc"_s, u"abc"_s},
        {u"SIP/2.0 200 OK\r\nContent-Length: -1\r\n\r\nabc"_s, u"abc"_s},
        {u"SIP/2.0 200 OK\r\nContent-Length: ten\r\n\r\nabc"_s, u"abc"_s},
        {u"SIP/2.0 200 OK\r\nContent-Length: 0\r\n\r\nabc"_s, QString()},
        {u"SIP/2.0 200 OK\r\n\r\nv=0\r\n\r\no=x"_s, u"v=0\r\n\r\no=x"_s},
        // LF-only messages: the first empty line ends the head.
        {u"SIP/2.0 200 OK\nContent-Length: 2\n\nhello"_s, u"he"_s},
        // No separator at all: everything is head.
        {u"SIP/2.0 200 OK\r\nContent-Length: 5"_s, QString()},
        // A cut inside a UTF-8 sequence ("ệ" is three bytes) leaves one replacement character.
        {u"SIP/2.0 200 OK\r\nContent-Length: 2\r\n\r\naệ"_s, u"a\uFFFD"_s},
        {u"SIP/2.0 200 OK\r\nContent-Length: 4\r\n\r\naệb"_s, u"aệ"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto message = SipMessage::parse(c.text);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->body, c.body);
    }
}

TEST(SipMessageSerialize, WireForm)
{
    // Both stored lengths, 99 and the compact l: 7, are dropped on writing, and one counted from
    // the body is put last.
    SipMessage parsed = *SipMessage::parse(u"SIP/2.0 200 OK\r\nContent-Length: 99\r\nVia: a\r\nl: 7\r\nTo: b\r\n\r\nabc"_s);
    EXPECT_EQ(parsed.serialize(), u"SIP/2.0 200 OK\r\nVia: a\r\nTo: b\r\nContent-Length: 3\r\n\r\nabc"_s);

    // The space after the status is written even when the reason is empty.
    EXPECT_EQ(SipMessage::response(200, QString()).serialize(), u"SIP/2.0 200 \r\nContent-Length: 0\r\n\r\n"_s);
    // A method without a URI cannot form a request line, so a status line is written instead, with
    // 500 standing in until a status is set.
    SipMessage noURI;
    noURI.method = u"INVITE"_s;
    EXPECT_EQ(noURI.serialize(), u"SIP/2.0 500 \r\nContent-Length: 0\r\n\r\n"_s);
    noURI.status = 180;
    EXPECT_EQ(noURI.serialize(), u"SIP/2.0 180 \r\nContent-Length: 0\r\n\r\n"_s);

    SipMessage request = SipMessage::request(u"INVITE"_s, u"sip:0901@pbx"_s);
    request.add(u"Via"_s, u"one"_s);
    request.add(u"From"_s, u"f"_s);
    request.add(u"Via"_s, u"two"_s);
    request.body = u"ệ"_s;
    // Headers keep the order in which they were added, so the two Via lines are not grouped. The
    // single character in the body counts as three bytes.
    EXPECT_EQ(request.serialize(),
              u"INVITE sip:0901@pbx SIP/2.0\r\nVia: one\r\nFrom: f\r\nVia: two\r\nContent-Length: 3\r\n\r\nệ"_s);
    // set() removes every header with the same canonical name, here both Via lines, and appends
    // the new one at the end under the name it was given.
    request.set(u"v"_s, u"x"_s);
    EXPECT_EQ(request.serialize(), u"INVITE sip:0901@pbx SIP/2.0\r\nFrom: f\r\nv: x\r\nContent-Length: 3\r\n\r\nệ"_s);

    // A round trip keeps the message.
    EXPECT_EQ(SipMessage::parse(request.serialize()), request);
}

TEST(SipMessageSerialize, EqualityIgnoresStoredContentLength)
{
    SipMessage a = SipMessage::response(200, u"OK"_s);
    SipMessage b = a;
    // The body is empty, so 42 contradicts it, yet the messages stay equal. The round trip above
    // depends on this, because parsing stores the Content-Length that writing added.
    b.add(u"Content-Length"_s, u"42"_s);
    EXPECT_EQ(a, b);
    b.add(u"To"_s, u"x"_s);
    EXPECT_NE(a, b);
}

TEST(SipMessageAccessors, Parameters)
{
    struct Case {
        std::optional<QString> value;
        QString name;
        std::optional<QString> expected;
    };
    // The value is split at every ";" and the first piece is skipped. Angle brackets are not
    // treated specially, so a parameter inside them is found with the bracket attached, "ws>".
    // Each piece splits at its first "=", giving "a=b" for "tag = a=b ", and an empty value counts
    // as absent.
    const Case cases[] = {
        {std::nullopt, u"tag"_s, std::nullopt},
        {u"<sip:a@b>;tag=abc"_s, u"tag"_s, u"abc"_s},
        {u"<sip:a@b>;Tag=\"abc\""_s, u"tag"_s, u"abc"_s},
        {u"<sip:a@b>;tag="_s, u"tag"_s, std::nullopt},
        {u"<sip:a@b>;tag"_s, u"tag"_s, std::nullopt},
        {u"tag=abc"_s, u"tag"_s, std::nullopt}, // the main value is never searched
        {u"<sip:a@b>;;=x;tag = a=b "_s, u"TAG"_s, u"a=b"_s},
        {u"<sip:a@b;transport=ws>"_s, u"transport"_s, u"ws>"_s},
        {u"<sip:a@b>;expires=600;received=\"sip:1.2.3.4\""_s, u"expires"_s, u"600"_s},
        {u"<sip:a@b>;other=1"_s, u"tag"_s, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.value_or(u"(none)"_s).toStdString());
        EXPECT_EQ(SipMessage::param(c.name, c.value), c.expected);
    }
}

TEST(SipMessageAccessors, ContactCSeqAndTags)
{
    struct ContactCase {
        QString value;
        std::optional<QString> uri;
    };
    // With brackets the URI is the text between them, its own parameters included; without them it
    // ends at the first ";". In "a>b<c" the closing bracket comes first, so the text is taken as
    // unbracketed.
    const ContactCase contacts[] = {
        {u"\"Lan\" <sip:1001@x.invalid;transport=ws>;expires=300"_s, u"sip:1001@x.invalid;transport=ws"_s},
        {u"sip:1001@pbx;expires=300"_s, u"sip:1001@pbx"_s},
        {u"a>b<c"_s, u"a>b<c"_s},
        {u";;"_s, std::nullopt},
    };
    for (const ContactCase& c : contacts) {
        SCOPED_TRACE(c.value.toStdString());
        SipMessage message = SipMessage::response(200, u"OK"_s);
        // Adding the header under its compact name also checks that contactURI() looks it up
        // canonically.
        message.add(u"m"_s, c.value);
        EXPECT_EQ(message.contactURI(), c.uri);
    }

    struct CSeqCase {
        QString value;
        std::optional<std::pair<qint64, QString>> cseq;
    };
    // Exactly two words are accepted, with extra spaces around them ignored, and the first must be
    // a number; a negative one is kept as it is.
    const CSeqCase cseqs[] = {
        {u"1 INVITE"_s, std::pair{qint64(1), u"INVITE"_s}},
        {u"  42   BYE "_s, std::pair{qint64(42), u"BYE"_s}},
        {u"-3 ACK"_s, std::pair{qint64(-3), u"ACK"_s}},
        {u"1"_s, std::nullopt},
        {u"1 INVITE extra"_s, std::nullopt},
        {u"one INVITE"_s, std::nullopt},
    };
    for (const CSeqCase& c : cseqs) {
        SCOPED_TRACE(c.value.toStdString());
        SipMessage message = SipMessage::response(200, u"OK"_s);
        message.add(u"CSeq"_s, c.value);
        EXPECT_EQ(message.cseq(), c.cseq);
    }

    const auto message = SipMessage::parse(u"SIP/2.0 200 OK\r\nf: <sip:a@b>;tag=from1\r\nt: <sip:c@d>;tag=to1\r\n\r\n"_s);
    EXPECT_EQ(message->fromTag(), u"from1"_s);
    EXPECT_EQ(message->toTag(), u"to1"_s);
    EXPECT_EQ(SipMessage::canonical(u"L"_s), u"content-length"_s);
    EXPECT_EQ(SipMessage::canonical(u"k"_s), u"k"_s); // no other compact form is expanded
    EXPECT_EQ(SipMessage::canonical(u"Call-ID"_s), u"call-id"_s);
}

} // namespace
