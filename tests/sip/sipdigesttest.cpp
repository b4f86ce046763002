/*
 * Checks how a Digest challenge is read from a header value and how the matching Authorization
 * value is written. The parsing test compares whole structs, so an absent optional is told apart
 * from an empty one. The answer tests compare text, against a published worked example or against
 * digests computed here with QCryptographicHash, so the expected response does not come from the
 * code being tested.
 */
#include "sip/sipdigestchallenge.h"
#include "testsupport.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

TEST(SipDigestChallenge, Parse)
{
    struct Case {
        QString value;
        std::optional<SipDigestChallenge> expected;
    };
    // Another scheme, a missing realm or a missing nonce gives no challenge, but an empty quoted
    // realm or nonce counts as present. Commas inside quotes do not split, so "o,p" stays whole,
    // and a repeated nonce takes the last value, "2". Only auth is taken from a qop list, so
    // auth-int alone leaves qop unset.
    const Case cases[] = {
        {u"Basic realm=\"x\""_s, std::nullopt},
        {u"Digest nonce=\"n\""_s, std::nullopt},
        {u"Digest realm=\"r\""_s, std::nullopt},
        {u"DIGEST Realm=\"r\", NONCE=\"n\""_s, SipDigestChallenge{u"r"_s, u"n"_s, std::nullopt, u"MD5"_s, std::nullopt}},
        {u"digest realm=\"\",nonce=\"\""_s, SipDigestChallenge{QString(), QString(), std::nullopt, u"MD5"_s, std::nullopt}},
        {u"Digest realm=\"127.0.0.1\", nonce=\"ab=c\", qop=\"auth,auth-int\", algorithm=md5, opaque=\"o,p\""_s,
         SipDigestChallenge{u"127.0.0.1"_s, u"ab=c"_s, u"o,p"_s, u"MD5"_s, u"auth"_s}},
        {u"Digest realm=r, nonce=n, qop=\"auth-int\", algorithm=SHA-256"_s,
         SipDigestChallenge{u"r"_s, u"n"_s, std::nullopt, u"SHA-256"_s, std::nullopt}},
        {u"Digest realm=\"a\", nonce=\"1\", nonce=\"2\", qop=\" AUTH \""_s,
         SipDigestChallenge{u"a"_s, u"2"_s, std::nullopt, u"MD5"_s, u"auth"_s}},
        {u"Digest realm=\"r\", nonce=\"n\", opaque=\"\""_s, SipDigestChallenge{u"r"_s, u"n"_s, QString(), u"MD5"_s, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_EQ(SipDigestChallenge::parse(c.value), c.expected);
    }
}

// The worked example of RFC 2617, section 3.5.
TEST(SipDigestChallenge, Rfc2617Example)
{
    const auto challenge = SipDigestChallenge::parse(
        u"Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
        "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\""_s);
    ASSERT_TRUE(challenge);
    const QString answer =
        challenge->authorization(u"Mufasa"_s, u"Circle Of Life"_s, u"GET"_s, u"/dir/index.html"_s, 1, u"0a4f113b"_s);
    // The challenge names no algorithm, so the MD5 written here is the default that parse() filled
    // in. The comparison also fixes the field order and which fields are quoted.
    EXPECT_EQ(answer, u"Digest username=\"Mufasa\", realm=\"testrealm@host.com\", "
                      "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", uri=\"/dir/index.html\", "
                      "response=\"6629fae49393a05397450978507c4ef1\", algorithm=MD5, qop=auth, nc=00000001, "
                      "cnonce=\"0a4f113b\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\""_s);
}

TEST(SipDigestChallenge, AnswerForms)
{
    const SipDigestChallenge withQop{u"r"_s, u"n"_s, std::nullopt, u"MD5"_s, u"auth"_s};
    // 255 is ff, padded to eight lowercase hex digits; the commas in the searched text show that
    // nc is unquoted.
    EXPECT_TRUE(withQop.authorization(u"u"_s, u"p"_s, u"REGISTER"_s, u"sip:d"_s, 255, u"c"_s).contains(", nc=000000ff, "_L1));
    EXPECT_TRUE(withQop.authorization(u"u"_s, u"p"_s, u"REGISTER"_s, u"sip:d"_s, 1, u"c"_s).contains(", nc=00000001, "_L1));

    // Without qop: response = MD5(HA1:nonce:HA2), and no qop, nc or cnonce; an empty opaque is echoed empty.
    const SipDigestChallenge plain{u"r"_s, u"n"_s, QString(), u"SHA-256"_s, std::nullopt};
    // HA1 hashes user:realm:password and HA2 method:uri. Both enter the final hash as lowercase
    // hex text, not as raw bytes.
    const QString ha1 = QString::fromLatin1(QCryptographicHash::hash("u:r:p", QCryptographicHash::Md5).toHex());
    const QString ha2 = QString::fromLatin1(QCryptographicHash::hash("BYE:sip:x", QCryptographicHash::Md5).toHex());
    const QString response =
        QString::fromLatin1(QCryptographicHash::hash((ha1 + u":n:"_s + ha2).toUtf8(), QCryptographicHash::Md5).toHex());
    EXPECT_EQ(plain.authorization(u"u"_s, u"p"_s, u"BYE"_s, u"sip:x"_s, 1, u"c"_s),
              u"Digest username=\"u\", realm=\"r\", nonce=\"n\", uri=\"sip:x\", response=\"%1\", algorithm=MD5, "
              "opaque=\"\""_s.arg(response));
}

} // namespace
