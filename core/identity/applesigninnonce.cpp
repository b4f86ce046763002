/*
 * Makes the random text and the hash used as a sign-in nonce. Random bytes come from a replaceable
 * source in blocks of 16, and each accepted byte picks one character of the alphabet.
 */
#include "applesigninnonce.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace marovelle {

const QStringList& AppleSignInNonce::charset()
{
    static const QStringList characters = [] {
        QStringList list;
        for (const QChar c : u"0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._"_s)
            list.append(QString(c));
        return list;
    }();
    return characters;
}

QString AppleSignInNonce::random(int length)
{
    return random(length, [](QByteArray& buffer) {
        // Fills whole 32-bit words, so the buffer size must be a multiple of 4; the 16 bytes asked
        // for below make 4 words.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(buffer.data()),
                                              buffer.size() / qsizetype(sizeof(quint32)));
        return true;
    });
}

QString AppleSignInNonce::random(int length, const RandomSource& source)
{
    Q_ASSERT(length >= 1);
    const QStringList& alphabet = charset();
    const int n = int(alphabet.size());
    // The largest multiple of n that fits in a byte's 256 values. Bytes at or above it are
    // skipped, as they would favour the first characters. With 64 characters it is 256 and nothing
    // is skipped; with 62 it would be 248.
    const int bound = n * (256 / n);
    QString result;
    while (result.size() < length) {
        QByteArray bytes(16, Qt::Uninitialized);
        if (!source(bytes))
            qFatal("Không tạo được số ngẫu nhiên an toàn");
        for (const char byte : std::as_const(bytes)) {
            if (result.size() >= length)
                break;
            // char may be signed, and a negative value would give a negative index. Byte 200 gives
            // 200 % 64 = 8, the character "8".
            const int value = static_cast<unsigned char>(byte);
            if (value < bound)
                result += alphabet.at(value % n);
        }
    }
    return result;
}

QString AppleSignInNonce::sha256(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace marovelle
