#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace marovelle {

// The nonce of Sign in with Apple: the requesting side keeps random(32), sends sha256() of it with the
// request and hands the raw text to the identity service with Apple's token.
class AppleSignInNonce {
public:
    // Fills the buffer with secure random bytes; returns false when the source failed.
    using RandomSource = std::function<bool(QByteArray& buffer)>;

    // The 64 characters of the alphabet: digits, capitals without W, small letters, "-", "." and "_".
    static const QStringList& charset();
    // `length` characters drawn from secure random bytes, 16 at a time. Stops the process when the system's
    // secure random source fails: no weaker source is used in its place.
    static QString random(int length);
    static QString random(int length, const RandomSource& source);
    // The SHA-256 of the UTF-8 bytes, as 64 lower-case hexadecimal digits.
    static QString sha256(const QString& text);

    AppleSignInNonce() = delete;
};

} // namespace marovelle
