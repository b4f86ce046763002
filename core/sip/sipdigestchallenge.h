#pragma once

#include <QString>

#include <optional>

namespace marovelle {

// A digest challenge of a WWW-Authenticate or Proxy-Authenticate value, and the RFC 2617 answer to it (MD5, with
// qop "auth" when offered). No state is kept between challenges: the caller picks the nonce count and client nonce.
struct SipDigestChallenge {
    QString realm;
    QString nonce;
    std::optional<QString> opaque;
    QString algorithm = QStringLiteral("MD5");
    std::optional<QString> qop;

    bool operator==(const SipDigestChallenge&) const = default;

    // Nothing for another scheme or without both realm and nonce.
    static std::optional<SipDigestChallenge> parse(const QString& value);

    // The complete header value; always computed with MD5, whatever `algorithm` says.
    QString authorization(const QString& username, const QString& password, const QString& method, const QString& uri,
                          qint64 nc, const QString& cnonce) const;
};

} // namespace marovelle
