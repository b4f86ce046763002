/*
 * Covers the parts of identity that need no browser: error mapping, the token provider, the
 * sign-in nonce and the configuration file. ScriptedIdentity replaces the real client, and its two
 * replaceable members decide who is signed in and what a token request returns or throws.
 * FirebaseTokenProvider sits on top and turns that outcome into a token, no token, or an APIError.
 * The nonce tests feed in known bytes so that each character can be computed beforehand.
 */
#include "api/apierror.h"
#include "fakes/fakeidentity.h"
#include "identity/applesigninnonce.h"
#include "identity/firebasetokenprovider.h"
#include "identity/identityclient.h"
#include "identity/identityconfig.h"
#include "identity/identityerror.h"
#include "testsupport.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;

namespace {

// An identity client whose token answer is scripted; only what the token provider touches works.
class ScriptedIdentity final : public IdentityClient {
public:
    // Resetting this plays the signed-out state. signIn() dereferences it, so it must be set if
    // that is called.
    std::optional<IdentityUser> user = IdentityUser{u"u1"_s, u"lan@example.vn"_s, {u"password"_s}};
    // Receives the forceRefresh flag, and the differing answers show whether the flag got through.
    // An exception thrown here leaves idToken() as the coroutine's failure, as a real client's
    // error would.
    std::function<QString(bool)> token = [](bool force) { return force ? u"fresh"_s : u"cached"_s; };

    int addAuthStateListener(Listener) override { return 1; }
    void removeAuthStateListener(int) override {}
    std::optional<IdentityUser> currentUser() const override { return user; }
    std::optional<QString> clientId() const override { return std::nullopt; }
    QCoro::Task<IdentityUser> signIn(IdentityCredential) override { co_return *user; }
    QCoro::Task<QString> idToken(bool forceRefresh) override { co_return token(forceRefresh); }
    QCoro::Task<> reauthenticate(IdentityCredential) override { co_return; }
    QCoro::Task<> deleteUser() override { co_return; }
    QCoro::Task<> signOut() override { co_return; }
};

} // namespace

TEST(IdentityError, ServerMessagesMapToCodes)
{
    // The server may add " : " and an explanation after its code, and the rows with such a tail
    // must map by the code alone. Unknown and empty messages fall back to InternalError.
    const struct {
        const char16_t* server;
        int code;
    } cases[] = {
        {u"INVALID_PASSWORD", IdentityError::WrongPassword},
        {u"EMAIL_NOT_FOUND", IdentityError::UserNotFound},
        {u"USER_NOT_FOUND", IdentityError::UserNotFound},
        {u"USER_DISABLED", IdentityError::UserDisabled},
        {u"TOKEN_EXPIRED", IdentityError::UserTokenExpired},
        {u"INVALID_REFRESH_TOKEN", IdentityError::InvalidUserToken},
        {u"INVALID_ID_TOKEN", IdentityError::InvalidUserToken},
        {u"OPERATION_NOT_ALLOWED : The identity provider configuration is disabled.",
         IdentityError::OperationNotAllowed},
        {u"INVALID_LOGIN_CREDENTIALS", IdentityError::InvalidCredential},
        {u"INVALID_IDP_RESPONSE : nonce mismatch", IdentityError::InvalidCredential},
        {u"TOO_MANY_ATTEMPTS_TRY_LATER : Access to this account has been temporarily disabled",
         IdentityError::TooManyRequests},
        {u"CREDENTIAL_TOO_OLD_LOGIN_AGAIN", IdentityError::RequiresRecentLogin},
        {u"SOMETHING_NEW", IdentityError::InternalError},
        {u"", IdentityError::InternalError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.server).toStdString());
        const IdentityError error = IdentityError::fromServer(QString::fromUtf16(c.server));
        EXPECT_EQ(error.code(), c.code);
        EXPECT_FALSE(error.message().isEmpty());
    }
}

TEST(FirebaseTokenProvider, MapsIdentityFailuresToServiceErrors)
{
    const struct {
        const char* name;
        // A callable that throws, rather than a stored exception, so that one table can hold both
        // IdentityError and std::runtime_error.
        std::function<void()> fail;
        // 401 where the session itself is no longer good and the user has to sign in again; 0
        // where no verdict on the session was reached, which is shown as a connection failure.
        int status;
        const char16_t* message;
    } cases[] = {
        {"token expired", [] { throw IdentityError(IdentityError::UserTokenExpired); }, 401,
         u"Phiên đăng nhập đã hết hạn"},
        {"token invalid", [] { throw IdentityError(IdentityError::InvalidUserToken); }, 401,
         u"Phiên đăng nhập đã hết hạn"},
        {"user deleted", [] { throw IdentityError(IdentityError::UserNotFound); }, 401, u"Phiên đăng nhập đã hết hạn"},
        {"user disabled", [] { throw IdentityError(IdentityError::UserDisabled); }, 401,
         u"Phiên đăng nhập đã hết hạn"},
        {"network failure of the identity service", [] { throw IdentityError(IdentityError::NetworkError); }, 0,
         u"Không kết nối được máy chủ"},
        {"other identity code", [] { throw IdentityError(IdentityError::TooManyRequests); }, 0,
         u"Không kết nối được máy chủ"},
        {"error of another kind", [] { throw std::runtime_error("boom"); }, 0, u"Không kết nối được máy chủ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedIdentity identity;
        identity.token = [&](bool) -> QString {
            c.fail();
            // Not reached, since each fail above throws; it only completes the lambda's QString
            // return type.
            return {};
        };
        FirebaseTokenProvider provider(&identity);
        try {
            await(provider.idToken(true));
            ADD_FAILURE() << "no error";
        } catch (const APIError& e) {
            EXPECT_EQ(e.status(), c.status);
            EXPECT_EQ(e.message(), QString::fromUtf16(c.message));
        }
    }
}

TEST(FirebaseTokenProvider, NoIdentityOrNoUserMeansNoToken)
{
    // A null identity is accepted and means that sign-in is not configured: the answer is no
    // token, not an error.
    FirebaseTokenProvider unconfigured(nullptr);
    EXPECT_EQ(await(unconfigured.idToken(true)), std::nullopt);

    ScriptedIdentity identity;
    FirebaseTokenProvider provider(&identity);
    // Without an argument no refresh is forced, so the cached token comes back.
    EXPECT_EQ(await(provider.idToken()), u"cached"_s);
    EXPECT_EQ(await(provider.idToken(true)), u"fresh"_s);
    identity.user.reset();
    // The script would still answer "fresh", so nullopt shows that the provider looks at the
    // current user before asking for a token.
    EXPECT_EQ(await(provider.idToken(true)), std::nullopt);
}

TEST(FirebaseTokenProvider, CancellationStaysACancellation)
{
    ScriptedIdentity identity;
    // Cancellation must not be caught along with other exceptions and reported as a connection
    // failure, which would show an error for work that was called off on purpose.
    identity.token = [](bool) -> QString { throw CancelledError(); };
    FirebaseTokenProvider provider(&identity);
    EXPECT_THROW(await(provider.idToken(false)), CancelledError);
}

TEST(AppleSignInNonce, CharsetHas64CharactersWithoutCapitalW)
{
    const QStringList& charset = AppleSignInNonce::charset();
    EXPECT_EQ(charset.size(), 64);
    EXPECT_FALSE(charset.contains(u"W"_s));
    EXPECT_EQ(charset.first(), u"0"_s);
    EXPECT_EQ(charset.at(10), u"A"_s);
    // From "A" at 10 to "a" at 35 there is room for 25 capitals only, which is where the missing W
    // shows.
    EXPECT_EQ(charset.at(35), u"a"_s);
    EXPECT_EQ(charset.last(), u"_"_s);
}

TEST(AppleSignInNonce, DrawsSixteenBytesAtATimeAndMapsLowSixBits)
{
    // Bytes are drawn in whole blocks of 16: a length of 33 needs a third block, so 48 are drawn
    // and 15 go unused.
    const struct {
        int length;
        int bytesDrawn;
    } cases[] = {{1, 16}, {16, 16}, {32, 32}, {33, 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        int drawn = 0;
        // Fills whatever buffer it is given and counts the bytes, so drawn is both the position in
        // the sequence and the total checked below.
        const QString nonce = AppleSignInNonce::random(c.length, [&](QByteArray& buffer) {
            for (char& byte : buffer)
                byte = char(drawn++ * 5 + 200); // wraps around: every value of a byte is accepted
            return true;
        });
        EXPECT_EQ(drawn, c.bytesDrawn);
        ASSERT_EQ(nonce.size(), c.length);
        // Byte 0 is 200, and 200 % 64 picks entry 8. Byte 12 would be 260, wraps to 4 and picks
        // entry 4. As 256 is a multiple of 64, each entry belongs to four byte values, so no byte
        // has to be discarded to keep the choice even.
        for (int i = 0; i < c.length; ++i)
            EXPECT_EQ(QString(nonce.at(i)), AppleSignInNonce::charset().at((i * 5 + 200) % 256 % 64));
    }

    // Without a source argument the built-in one is used. Its output cannot be predicted, so only
    // length, alphabet and a difference between two draws are checked.
    const QString real = AppleSignInNonce::random(32);
    EXPECT_EQ(real.size(), 32);
    for (const QChar c : real)
        EXPECT_TRUE(AppleSignInNonce::charset().contains(QString(c)));
    EXPECT_NE(real, AppleSignInNonce::random(32));
}

TEST(AppleSignInNonce, Sha256Vectors)
{
    const struct {
        const char16_t* text;
        const char* digest;
    } cases[] = {
        {u"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {u"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {u"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        // The digest is compared as lower-case hexadecimal text, so the letter case of the result
        // matters too.
        const QString digest = AppleSignInNonce::sha256(QString::fromUtf16(c.text));
        EXPECT_EQ(digest, QString::fromLatin1(c.digest));
    }
    // The UTF-8 bytes of the text (c3 a9 for "é"), not Latin-1.
    EXPECT_EQ(AppleSignInNonce::sha256(u"é"_s),
              QString::fromLatin1(QCryptographicHash::hash("\xc3\xa9", QCryptographicHash::Sha256).toHex()));
}

TEST(IdentityConfig, ReadsThePropertyList)
{
    fakes::FakeService service;
    ASSERT_TRUE(service.start());
    fakes::FakeIdentity identity(service);
    const auto config = IdentityConfig::parse(identity.propertyList());
    ASSERT_TRUE(config);
    // The fake writes the same settings in both forms, so a key that is misread or skipped shows
    // up as a difference here.
    EXPECT_EQ(*config, identity.config());

    const QByteArray insecure = R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>API_KEY</key><string>k</string>
        <key>IDENTITY_URL</key><string>http://identity.example.vn</string>
        <key>CLIENT_ID</key><string></string>
    </dict></plist>)";
    const auto parsed = IdentityConfig::parse(insecure);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->apiKey, u"k"_s);
    EXPECT_EQ(parsed->identityURL, IdentityConfig{}.identityURL); // plain http elsewhere is refused
    // A key that is present with an empty string counts as not set, so callers need to test only
    // for nullopt.
    EXPECT_EQ(parsed->clientId, std::nullopt);

    // Content that is no property list, and a file that does not exist, both give nullopt and do
    // not throw.
    EXPECT_EQ(IdentityConfig::parse("{\"API_KEY\":\"k\"}"), std::nullopt);
    EXPECT_EQ(IdentityConfig::load(u"/nonexistent/GoogleService-Info.plist"_s), std::nullopt);
}
