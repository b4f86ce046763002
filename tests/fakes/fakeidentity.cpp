/*
 * Plays an identity service and the Google and Apple authorization servers on one HTTP fake, with
 * handlers that check each request against accounts held in memory. Tokens are plain strings, not
 * signed ones: maps tie them to a uid, and the shared counter m_serial numbers them. In a provider
 * sign-in, authorize() issues a code or an Apple ID token, googleToken() trades a Google code for
 * an ID token, and signInWithIdp() turns either ID token into the account's own ID and refresh
 * tokens. A refresh token remembers the account's tokenEpoch, so raising that number ends all
 * earlier ones at once. With a token file set, refresh tokens can also outlive the process.
 */
#include "fakeidentity.h"

#include "identity/applesigninnonce.h"
#include "identity/browserauthorization.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

// Form encoding writes a space as '+', which QUrlQuery leaves alone, so it is replaced before
// decoding; a real plus arrives as %2B and survives. "a+b%2Bc" becomes "a b+c". When a name
// repeats, the last value wins.
QMap<QString, QString> formOf(QByteArray encoded)
{
    encoded.replace('+', "%20");
    QMap<QString, QString> out;
    for (const auto& [name, value] : QUrlQuery(QString::fromUtf8(encoded)).queryItems(QUrl::FullyDecoded))
        out.insert(name, value);
    return out;
}

FakeReply ok(const QJsonObject& object)
{
    return FakeReply::json(200, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Percent-encodes names and values alike, so that '&', '=' or '+' inside a value cannot split or
// alter a pair: "a&b" goes out as "a%26b". The order of the list is kept.
QString encodeForm(const QList<QPair<QString, QString>>& pairs)
{
    QStringList parts;
    for (const auto& [name, value] : pairs)
        parts.append(QString::fromLatin1(QUrl::toPercentEncoding(name)) + u'='
                     + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return parts.join(u'&');
}

} // namespace

// The routes capture this object, so it has to live for as long as the service may still call
// them.
FakeIdentity::FakeIdentity(FakeService& service) : m_service(service)
{
    installRoutes();
}

void FakeIdentity::installRoutes()
{
    // Adapts a member function to the callback the service expects, so each POST endpoint below is
    // just a path and a handler.
    auto route = [this](const char* path, FakeReply (FakeIdentity::*handler)(const RecordedRequest&)) {
        m_service.onRequest("POST", QString::fromLatin1(path),
                            [this, handler](const RecordedRequest& request) { return (this->*handler)(request); });
    };
    route("/v1/accounts:signInWithPassword", &FakeIdentity::signInWithPassword);
    route("/v1/accounts:signInWithIdp", &FakeIdentity::signInWithIdp);
    route("/v1/accounts:lookup", &FakeIdentity::lookup);
    route("/v1/accounts:delete", &FakeIdentity::deleteAccount);
    route("/v1/token", &FakeIdentity::refresh);
    route("/oauth/token", &FakeIdentity::googleToken);
    route("/v2/accounts:revokeToken", &FakeIdentity::revokeAppleCode);
    route("/oauth/revoke", &FakeIdentity::revokeGoogleToken);
    // Both providers share one page function; the provider id passed here sets its title and the
    // provider that gets linked.
    m_service.onRequest("GET", u"/oauth/authorize"_s,
                        [this](const RecordedRequest& request) { return authorizationPage(request, u"google.com"_s); });
    m_service.onRequest("GET", u"/apple/authorize"_s,
                        [this](const RecordedRequest& request) { return authorizationPage(request, u"apple.com"_s); });
}

IdentityConfig FakeIdentity::config() const
{
    IdentityConfig config;
    config.apiKey = apiKey();
    config.clientId = googleClientId();
    config.appleServiceId = appleServiceId();
    // Every endpoint lives on the same server. The paths below have to match those in
    // installRoutes(), and authorize() compares the two authorization paths again to tell the
    // providers apart.
    const QUrl base = m_service.baseUrl();
    config.identityURL = base;
    config.secureTokenURL = base;
    config.googleAuthorizationURL = base.resolved(QUrl(u"/oauth/authorize"_s));
    config.googleTokenURL = base.resolved(QUrl(u"/oauth/token"_s));
    config.googleRevocationURL = base.resolved(QUrl(u"/oauth/revoke"_s));
    config.appleAuthorizationURL = base.resolved(QUrl(u"/apple/authorize"_s));
    return config;
}

QByteArray FakeIdentity::propertyList() const
{
    // The two optional IDs are dereferenced below without a check because config() sets both.
    // Values go in as plain text, so they must hold no '&' or '<'.
    const IdentityConfig c = config();
    auto entry = [](const char* key, const QString& value) {
        return "\t<key>" + QByteArray(key) + "</key>\n\t<string>" + value.toUtf8() + "</string>\n";
    };
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n"
           + entry("API_KEY", c.apiKey) + entry("CLIENT_ID", *c.clientId) + "\t<key>IS_SIGNIN_ENABLED</key>\n\t<true/>\n"
           + entry("APPLE_SERVICE_ID", *c.appleServiceId) + entry("IDENTITY_URL", c.identityURL.toString())
           + entry("SECURE_TOKEN_URL", c.secureTokenURL.toString())
           + entry("GOOGLE_AUTHORIZATION_URL", c.googleAuthorizationURL.toString())
           + entry("GOOGLE_TOKEN_URL", c.googleTokenURL.toString())
           + entry("GOOGLE_REVOCATION_URL", c.googleRevocationURL.toString())
           + entry("APPLE_AUTHORIZATION_URL", c.appleAuthorizationURL.toString()) + "</dict>\n</plist>\n";
}

void FakeIdentity::addPasswordAccount(const QString& uid, const QString& email, const QString& password)
{
    // Creates the account on first use. Calling again for the same uid replaces email and password
    // but keeps the other providers and the token epoch, so refresh tokens already issued go on
    // working.
    Account& account = m_accounts[uid];
    account.uid = uid;
    account.email = email;
    account.password = password;
    if (!account.providers.contains(u"password"_s))
        account.providers.append(u"password"_s);
}

void FakeIdentity::linkProvider(const QString& uid, const QString& email, const QString& providerId)
{
    // Also creates a missing account, but sets no password and does not add the password provider,
    // so signInWithPassword() passes over an account known only from here.
    Account& account = m_accounts[uid];
    account.uid = uid;
    account.email = email;
    if (!account.providers.contains(providerId))
        account.providers.append(providerId);
}

// Affects new sign-ins only: refresh() does not consult this set, so existing sessions continue.
void FakeIdentity::setProviderEnabled(const QString& providerId, bool enabled)
{
    if (enabled)
        m_disabledProviders.remove(providerId);
    else
        m_disabledProviders.insert(providerId);
}

void FakeIdentity::revokeTokens(const QString& uid)
{
    // A token issued at epoch 0 no longer matches once the account is at 1, and refresh() answers
    // TOKEN_EXPIRED. ID tokens carry no epoch and are not touched. The check keeps operator[] from
    // creating an account for an unknown uid.
    if (m_accounts.contains(uid))
        ++m_accounts[uid].tokenEpoch;
    saveRefreshTokens();
}

bool FakeIdentity::keepRefreshTokensIn(const QString& path)
{
    // Accounts have to be added before this call: a stored token with an unknown uid is skipped,
    // and the save below then drops it from the file. A missing file or broken JSON simply
    // restores nothing.
    QFile stored(path);
    if (stored.open(QIODevice::ReadOnly)) {
        const QJsonObject tokens = QJsonDocument::fromJson(stored.readAll()).object();
        for (auto it = tokens.begin(); it != tokens.end(); ++it) {
            const QString uid = it.value().toString();
            if (!m_accounts.contains(uid))
                continue;
            // The file stores no epoch, so a kept token takes the account's present one. Its
            // serial is the part after the last dash, which lets a uid contain dashes: "rt-a-b-7"
            // gives 7.
            m_refresh.insert(it.key(), {uid, m_accounts[uid].tokenEpoch});
            // Tokens issued from now on never take the name of a kept one.
            m_serial = std::max(m_serial, it.key().section(u'-', -1).toInt());
        }
    }
    m_tokenFile = path;
    saveRefreshTokens();
    // The save reports no result, so success is judged by whether a writable file is there
    // afterwards.
    QFileInfo written(path);
    return written.isFile() && written.isWritable();
}

void FakeIdentity::saveRefreshTokens() const
{
    // Until keepRefreshTokensIn() has set a path, tokens live in memory only and the calls to this
    // function do nothing.
    if (m_tokenFile.isEmpty())
        return;
    // Only tokens that still work: revoked ones stay revoked after a restart.
    QJsonObject tokens;
    for (auto it = m_refresh.cbegin(); it != m_refresh.cend(); ++it) {
        const auto account = m_accounts.constFind(it->first);
        if (account != m_accounts.cend() && account->tokenEpoch == it->second && !account->disabled)
            tokens.insert(it.key(), it->first);
    }
    // QSaveFile writes to a temporary file and replaces the target on commit, so an interrupted
    // write leaves the previous tokens whole.
    QSaveFile file(m_tokenFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(tokens).toJson(QJsonDocument::Compact));
        file.commit();
    }
}

void FakeIdentity::disable(const QString& uid)
{
    // The account stays in the map, so later requests can answer USER_DISABLED, where a removed
    // one gives USER_NOT_FOUND.
    if (m_accounts.contains(uid))
        m_accounts[uid].disabled = true;
    saveRefreshTokens();
}

void FakeIdentity::remove(const QString& uid)
{
    // Tokens of the account stay in their maps. A later lookup therefore still recognises the ID
    // token and answers USER_NOT_FOUND, not INVALID_ID_TOKEN.
    m_accounts.remove(uid);
    saveRefreshTokens();
}

void FakeIdentity::failRefreshes(std::optional<QString> serverMessage)
{
    // No value lets refreshes work normally, an empty string makes refresh() answer with
    // FakeReply::drop(), and other text is returned as the error message.
    m_refreshFailure = std::move(serverMessage);
}

FakeReply FakeIdentity::error(const QString& message, int status)
{
    // The status appears twice, as the HTTP status and as the code inside the body.
    const QJsonObject body{{"error"_L1, QJsonObject{{"code"_L1, status}, {"message"_L1, message}}}};
    return FakeReply::json(status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

bool FakeIdentity::keyOk(const RecordedRequest& request) const
{
    return request.queryValue(u"key"_s) == apiKey();
}

QString FakeIdentity::issueIdToken(const QString& uid)
{
    // Each call adds a token without retiring earlier ones, so several ID tokens of one account
    // can be valid together; m_lastIdToken holds just the newest.
    const QString token = u"idt-"_s + uid + u'-' + QString::number(++m_serial);
    m_idTokens.insert(token, uid);
    m_lastIdToken.insert(uid, token);
    m_issuedSecrets.append(token);
    return token;
}

FakeReply FakeIdentity::signedIn(const Account& account, const QString& providerId)
{
    // The refresh token takes the next serial and the ID token the one after: from 4, uid "u" gets
    // "rt-u-5" and "idt-u-6". The current epoch is stored with it for refresh() to compare.
    const QString refreshToken = u"rt-"_s + account.uid + u'-' + QString::number(++m_serial);
    m_refresh.insert(refreshToken, {account.uid, account.tokenEpoch});
    m_issuedSecrets.append(refreshToken);
    saveRefreshTokens();
    return ok({{"localId"_L1, account.uid},
               {"email"_L1, account.email},
               {"providerId"_L1, providerId},
               {"idToken"_L1, issueIdToken(account.uid)},
               {"refreshToken"_L1, refreshToken},
               {"expiresIn"_L1, u"3600"_s}});
}

FakeReply FakeIdentity::signInWithPassword(const RecordedRequest& request)
{
    if (!keyOk(request))
        return error(u"API_KEY_INVALID"_s);
    if (m_disabledProviders.contains(u"password"_s))
        return error(u"PASSWORD_LOGIN_DISABLED"_s);
    const QJsonObject body = request.jsonBody();
    const QString email = body.value("email"_L1).toString();
    if (email.isEmpty())
        return error(u"INVALID_EMAIL"_s);
    // Accounts are keyed by uid, so the email is searched for. One without the password provider
    // is skipped, which makes an email known only through Google answer EMAIL_NOT_FOUND. A
    // disabled account is reported before the password is compared.
    for (const Account& account : std::as_const(m_accounts)) {
        if (account.email != email || !account.providers.contains(u"password"_s))
            continue;
        if (account.disabled)
            return error(u"USER_DISABLED"_s);
        if (account.password != body.value("password"_L1).toString())
            return error(u"INVALID_PASSWORD"_s);
        return signedIn(account, u"password"_s);
    }
    return error(u"EMAIL_NOT_FOUND"_s);
}

FakeReply FakeIdentity::signInWithIdp(const RecordedRequest& request)
{
    if (!keyOk(request))
        return error(u"API_KEY_INVALID"_s);
    // The provider's answer is a form-encoded string inside the JSON body, so it is unpacked in
    // two steps.
    const QMap<QString, QString> post = formOf(request.jsonBody().value("postBody"_L1).toString().toUtf8());
    const QString providerId = post.value(u"providerId"_s);
    if (m_disabledProviders.contains(providerId))
        return error(u"OPERATION_NOT_ALLOWED : The identity provider configuration is disabled."_s);
    QString uid;
    if (providerId == "google.com"_L1) {
        uid = m_googleTokens.value(post.value(u"id_token"_s));
    } else if (providerId == "apple.com"_L1) {
        // The authorization request carried only the hash of the nonce, and the raw nonce arrives
        // here. Hashing it again and comparing ties the Apple token to the sign-in that asked for
        // it. An unknown token has an empty uid and fails the same check.
        const auto issued = m_appleTokens.value(post.value(u"id_token"_s));
        if (issued.first.isEmpty() || AppleSignInNonce::sha256(post.value(u"nonce"_s)) != issued.second)
            return error(u"INVALID_IDP_RESPONSE : nonce mismatch"_s);
        uid = issued.first;
    }
    // Catches an unknown Google token and an unsupported provider id, both of which leave uid
    // empty, as well as an account removed since the token was issued.
    if (uid.isEmpty() || !m_accounts.contains(uid))
        return error(u"INVALID_IDP_RESPONSE"_s);
    const Account& account = m_accounts[uid];
    if (account.disabled)
        return error(u"USER_DISABLED"_s);
    return signedIn(account, providerId);
}

FakeReply FakeIdentity::lookup(const RecordedRequest& request)
{
    if (!keyOk(request))
        return error(u"API_KEY_INVALID"_s);
    // A missing field reads as an empty string, which is no key in the map, so it ends as
    // INVALID_ID_TOKEN like an unknown token.
    const QString uid = m_idTokens.value(request.jsonBody().value("idToken"_L1).toString());
    if (uid.isEmpty())
        return error(u"INVALID_ID_TOKEN"_s);
    if (!m_accounts.contains(uid))
        return error(u"USER_NOT_FOUND"_s);
    const Account& account = m_accounts[uid];
    QJsonArray providers;
    for (const QString& provider : account.providers)
        providers.append(QJsonObject{{"providerId"_L1, provider}});
    return ok({{"users"_L1, QJsonArray{QJsonObject{{"localId"_L1, uid},
                                                   {"email"_L1, account.email},
                                                   {"providerUserInfo"_L1, providers}}}}});
}

FakeReply FakeIdentity::deleteAccount(const RecordedRequest& request)
{
    if (!keyOk(request))
        return error(u"API_KEY_INVALID"_s);
    const QString uid = m_idTokens.value(request.jsonBody().value("idToken"_L1).toString());
    if (uid.isEmpty())
        return error(u"INVALID_ID_TOKEN"_s);
    // remove() reports whether something was there, so deleting twice with the same ID token gives
    // USER_NOT_FOUND the second time.
    if (!m_accounts.remove(uid))
        return error(u"USER_NOT_FOUND"_s);
    return ok({{"kind"_L1, u"identitytoolkit#DeleteAccountResponse"_s}});
}

FakeReply FakeIdentity::refresh(const RecordedRequest& request)
{
    // Counted before the checks, so refused and deliberately failed attempts are included.
    ++m_refreshCount;
    if (!keyOk(request))
        return error(u"API_KEY_INVALID"_s);
    // The configured failure comes before the form is read and leaves the tokens as they are, so
    // the same refresh token works once the failure is lifted.
    if (m_refreshFailure)
        return m_refreshFailure->isEmpty() ? FakeReply::drop() : error(*m_refreshFailure);
    const QMap<QString, QString> form = formOf(request.body);
    if (form.value(u"grant_type"_s) != "refresh_token"_L1)
        return error(u"INVALID_GRANT_TYPE"_s);
    const auto found = m_refresh.constFind(form.value(u"refresh_token"_s));
    if (found == m_refresh.constEnd())
        return error(u"INVALID_REFRESH_TOKEN"_s);
    const QString uid = found->first;
    if (!m_accounts.contains(uid))
        return error(u"USER_NOT_FOUND"_s);
    const Account& account = m_accounts[uid];
    if (account.disabled)
        return error(u"USER_DISABLED"_s);
    // The token was found but belongs to an earlier epoch, meaning revokeTokens() ran after it was
    // issued.
    if (found->second != account.tokenEpoch)
        return error(u"TOKEN_EXPIRED"_s);
    // Copied before the erase below, which invalidates the iterator. Without rotation this same
    // token is handed back.
    QString refreshToken = found.key();
    if (m_rotatesRefreshTokens) {
        // With rotation a refresh token works once: presenting the old one again gives
        // INVALID_REFRESH_TOKEN, so the caller must store the new one.
        m_refresh.erase(found);
        refreshToken = u"rt-"_s + uid + u'-' + QString::number(++m_serial);
        m_refresh.insert(refreshToken, {uid, account.tokenEpoch});
        m_issuedSecrets.append(refreshToken);
        saveRefreshTokens();
    }
    return ok({{"id_token"_L1, issueIdToken(uid)},
               {"refresh_token"_L1, refreshToken},
               {"expires_in"_L1, u"3600"_s},
               {"token_type"_L1, u"Bearer"_s},
               {"user_id"_L1, uid}});
}

FakeReply FakeIdentity::googleToken(const RecordedRequest& request)
{
    const QMap<QString, QString> form = formOf(request.body);
    // The OAuth endpoint reports errors as a bare code string, unlike the nested object that
    // error() builds.
    auto oauthError = [](const char* code) {
        return FakeReply::json(400, "{\"error\":\"" + QByteArray(code) + "\"}");
    };
    if (form.value(u"grant_type"_s) != "authorization_code"_L1)
        return oauthError("unsupported_grant_type");
    if (form.value(u"client_id"_s) != googleClientId())
        return oauthError("invalid_client");
    const PendingCode pending = m_codes.take(form.value(u"code"_s)); // a code is good for one exchange
    // The take above has already spent the code, so an exchange refused here or by the verifier
    // check cannot be repeated with it. The redirect URI must equal the stored text exactly.
    if (pending.uid.isEmpty() || pending.redirectURI != form.value(u"redirect_uri"_s))
        return oauthError("invalid_grant");
    // PKCE: the challenge came with the authorization request, and only the holder of the original
    // verifier can produce a value that hashes to it.
    if (BrowserAuthorization::codeChallenge(form.value(u"code_verifier"_s)) != pending.challenge)
        return oauthError("invalid_grant");
    const QString googleIdToken = u"google-idt-"_s + pending.uid + u'-' + QString::number(++m_serial);
    m_googleTokens.insert(googleIdToken, pending.uid);
    // The access token shares the ID token's serial, as in "google-idt-u-7" and "google-at-7". Its
    // name is rebuilt from m_serial in the lines below, so the counter must not advance before the
    // reply is made.
    m_googleAccessTokens.insert(u"google-at-"_s + QString::number(m_serial), pending.uid);
    m_issuedSecrets << googleIdToken << u"google-at-"_s + QString::number(m_serial);
    return ok({{"access_token"_L1, u"google-at-"_s + QString::number(m_serial)},
               {"id_token"_L1, googleIdToken},
               {"expires_in"_L1, 3599},
               {"token_type"_L1, u"Bearer"_s}});
}

FakeReply FakeIdentity::revokeAppleCode(const RecordedRequest& request)
{
    if (!keyOk(request))
        return error(u"API_KEY_INVALID"_s);
    const QJsonObject body = request.jsonBody();
    const QString uid = m_idTokens.value(body.value("idToken"_L1).toString());
    if (uid.isEmpty())
        return error(u"INVALID_ID_TOKEN"_s);
    const QString code = body.value("token"_L1).toString();
    // An unknown code maps to an empty uid, which cannot equal the non-empty one found above, so
    // the last comparison covers both an unknown code and another account's code.
    if (body.value("providerId"_L1).toString() != "apple.com"_L1 || body.value("tokenType"_L1).toString() != "CODE"_L1
        || m_appleCodes.value(code) != uid)
        return error(u"INVALID_IDP_RESPONSE"_s);
    m_revokedAppleCodes.append(code);
    return ok({});
}

FakeReply FakeIdentity::revokeGoogleToken(const RecordedRequest& request)
{
    const QString token = formOf(request.body).value(u"token"_s);
    // Only access tokens are keys in this map; passing an ID or refresh token is answered with
    // invalid_token.
    if (!m_googleAccessTokens.contains(token))
        return FakeReply::json(400, R"({"error":"invalid_token"})");
    m_revokedGoogleTokens.append(token);
    return FakeReply::json(R"({})");
}

FakeIdentity::Redirect FakeIdentity::authorize(const QUrl& page, const QString& uid, bool firstAppleAuthorization)
{
    Redirect redirect;
    const QUrlQuery query(page);
    const QString state = query.queryItemValue(u"state"_s, QUrl::FullyDecoded);
    const QUrl redirectURI(query.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded));
    const QString challenge = query.queryItemValue(u"code_challenge"_s, QUrl::FullyDecoded);
    // Each early return hands back the redirect with valid still unset, which authorizationPage()
    // turns into a 400. PKCE with S256 and a loopback redirect are required of both providers.
    if (state.isEmpty() || challenge.isEmpty() || query.queryItemValue(u"code_challenge_method"_s) != "S256"_L1
        || redirectURI.host() != "127.0.0.1"_L1 || !m_accounts.contains(uid))
        return redirect;
    const QString code = u"code-"_s + QString::number(++m_serial);
    // Stored fully encoded because googleToken() compares it as text with the redirect_uri field
    // of the exchange.
    m_codes.insert(code, {uid, challenge, redirectURI.toString(QUrl::FullyEncoded)});

    const QString path = page.path();
    if (path == "/oauth/authorize"_L1) {
        if (query.queryItemValue(u"client_id"_s) != googleClientId() || query.queryItemValue(u"response_type"_s) != "code"_L1)
            return redirect;
        QUrl url = redirectURI;
        // The pairs are already percent-encoded, and strict mode takes them as they are.
        url.setQuery(encodeForm({{u"code"_s, code}, {u"state"_s, state}}), QUrl::StrictMode);
        redirect.url = url;
    } else if (path == "/apple/authorize"_L1) {
        if (query.queryItemValue(u"client_id"_s) != appleServiceId()
            || query.queryItemValue(u"response_mode"_s) != "form_post"_L1)
            return redirect;
        // This is already the hash; it is kept beside the token so that signInWithIdp() can
        // compare it with the hash of the raw nonce.
        const QString hashedNonce = query.queryItemValue(u"nonce"_s, QUrl::FullyDecoded);
        const QString appleIdToken = u"apple-idt-"_s + uid + u'-' + QString::number(++m_serial);
        m_appleTokens.insert(appleIdToken, {uid, hashedNonce});
        m_issuedSecrets.append(appleIdToken);
        m_appleCodes.insert(code, uid);
        QList<QPair<QString, QString>> form{{u"state"_s, state}, {u"code"_s, code}, {u"id_token"_s, appleIdToken}};
        // Apple sends the user's name and email only the first time an app is authorized, so the
        // caller chooses whether this answer carries them.
        if (firstAppleAuthorization) {
            form.append({u"user"_s, u"{\"name\":{\"firstName\":\"Lan\",\"lastName\":\"Nguyễn Thị\"},\"email\":\""_s
                                        + m_accounts[uid].email + u"\"}"_s});
        }
        // With form_post the address gets no query; the whole answer travels in the body, and a
        // non-empty form is how callers recognise this case.
        redirect.url = redirectURI;
        redirect.form = encodeForm(form).toUtf8();
    } else {
        return redirect;
    }
    redirect.valid = true;
    return redirect;
}

FakeReply FakeIdentity::authorizationPage(const RecordedRequest& request, const QString& providerId)
{
    // The title is escaped here but the content is inserted as markup, so callers have to escape
    // what they put into it.
    auto html = [](int status, const QString& title, const QString& content) {
        const QByteArray page = "<!doctype html><html lang=\"vi\"><head><meta charset=\"utf-8\"><title>" + title.toHtmlEscaped().toUtf8()
                                + "</title></head><body style=\"font-family:sans-serif;max-width:420px;margin:48px auto\"><h2>"
                                + title.toHtmlEscaped().toUtf8() + "</h2>" + content.toUtf8() + "</body></html>";
        return FakeReply{status, page, {{"Content-Type", "text/html; charset=utf-8"}}};
    };
    const bool google = providerId == "google.com"_L1;
    const QString title = google ? u"Đăng nhập bằng Google"_s : u"Đăng nhập bằng Apple"_s;
    // Rebuilds the full address from the raw request, so that authorize() and deny() can parse it
    // as they would a URL given to them directly.
    QUrl page = m_service.baseUrl().resolved(QUrl(QString::fromLatin1(request.path)));
    page.setQuery(QString::fromLatin1(request.rawQuery), QUrl::StrictMode);
    const QUrlQuery query(page);
    const QString decision = query.queryItemValue(u"decision"_s, QUrl::FullyDecoded);

    if (decision.isEmpty()) {
        // The accounts to continue with, each a link back here with the choice added to the request.
        auto choice = [&](const QString& value) {
            // Repeats the original query unchanged, so the second request still carries state,
            // challenge and nonce. The result is escaped because its '&' characters stand inside
            // an HTML attribute.
            return (QString::fromLatin1(request.path) + u'?' + QString::fromLatin1(request.rawQuery) + u"&decision="_s
                    + QString::fromLatin1(QUrl::toPercentEncoding(value)))
                .toHtmlEscaped();
        };
        QString list;
        for (const Account& account : std::as_const(m_accounts)) {
            if (!account.disabled && !account.email.isEmpty())
                list += u"<p><a href=\""_s + choice(account.uid) + u"\">Tiếp tục với "_s + account.email.toHtmlEscaped()
                        + u"</a></p>"_s;
        }
        return html(200, title,
                    u"<p>Chọn tài khoản để tiếp tục tới Marovelle.</p>"_s + list + u"<p><a href=\""_s
                        + choice(u"deny"_s) + u"\">Hủy</a></p>"_s);
    }

    Redirect redirect;
    if (decision == "deny"_L1) {
        redirect = deny(page);
    } else {
        // Choosing an account links the provider to it, so a later lookup lists it. An unknown uid
        // is not linked, and authorize() then rejects it.
        const auto account = m_accounts.constFind(decision);
        if (account != m_accounts.cend())
            linkProvider(account->uid, account->email, providerId);
        redirect = authorize(page, decision);
    }
    // deny() marks its result valid without looking at the address, so the host check here is what
    // stops a refusal from being sent outside the loopback.
    if (!redirect.valid || redirect.url.host() != "127.0.0.1"_L1)
        return html(400, title, u"<p>Yêu cầu đăng nhập không hợp lệ.</p>"_s);
    // Covers Google answers and refusals for both providers, which all travel in the query.
    if (redirect.form.isEmpty())
        return FakeReply{302, {}, {{"Location", redirect.url.toEncoded()}}};
    // Apple's form_post: the page posts the answer to the app's listener itself.
    QString fields;
    // Decoding into a map puts the fields in name order. Escaping matters most for the user field,
    // whose JSON quotes would otherwise end the value attribute.
    for (const auto& [name, value] : formOf(redirect.form).asKeyValueRange())
        fields += u"<input type=\"hidden\" name=\""_s + name.toHtmlEscaped() + u"\" value=\""_s + value.toHtmlEscaped()
                  + u"\">"_s;
    return html(200, title,
                u"<form method=\"post\" action=\""_s + redirect.url.toString(QUrl::FullyEncoded).toHtmlEscaped() + u"\">"_s
                    + fields + u"<button type=\"submit\">Tiếp tục</button></form>"_s
                    + u"<script>document.forms[0].submit()</script>"_s);
}

FakeIdentity::Redirect FakeIdentity::deny(const QUrl& page)
{
    const QUrlQuery query(page);
    QUrl url(query.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded));
    // Returning the state lets the app match the refusal to the request it started.
    url.setQuery(encodeForm({{u"error"_s, u"access_denied"_s},
                             {u"state"_s, query.queryItemValue(u"state"_s, QUrl::FullyDecoded)}}),
                 QUrl::StrictMode);
    return Redirect{url, {}, true};
}

int FakeIdentity::follow(QNetworkAccessManager& network, const Redirect& redirect)
{
    QNetworkRequest request(redirect.url);
    QNetworkReply* reply = nullptr;
    if (redirect.form.isEmpty()) {
        reply = network.get(request);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/x-www-form-urlencoded"_s);
        reply = network.post(request, redirect.form);
    }
    // Blocks the caller but keeps events running, so a listener on this same thread can still
    // answer the request.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Without an HTTP response, for example when the connection is refused, the attribute is empty
    // and this gives 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    return status;
}

QStringList FakeIdentity::issuedSecrets() const
{
    // Tokens stay listed after they are revoked or rotated. Passwords are read from the accounts
    // as they are now, and authorization codes are not included.
    QStringList secrets = m_issuedSecrets;
    for (const Account& account : m_accounts)
        if (!account.password.isEmpty())
            secrets.append(account.password);
    return secrets;
}

} // namespace marovelle::fakes
