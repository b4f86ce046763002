#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace marovelle {

// One SIP request or response as text: the start line, the headers in message order (names as written, a name
// may repeat) and the body. The parser is tolerant (only a bad start line makes the text no message); the
// serializer always writes one recomputed Content-Length after every other header.
struct SipMessage {
    struct Header {
        QString name;
        QString value;
        bool operator==(const Header&) const = default;
    };

    std::optional<QString> method;
    std::optional<QString> uri;
    std::optional<qint64> status;
    std::optional<QString> reason;
    QList<Header> headers;
    QString body;

    bool isRequest() const { return method.has_value(); }
    bool isResponse() const { return status.has_value(); }

    static SipMessage request(const QString& method, const QString& uri);
    static SipMessage response(qint64 status, const QString& reason);
    static std::optional<SipMessage> parse(const QString& text);
    QString serialize() const;

    // The first value (or every value, in message order) under the canonical form of `name`; values are whole,
    // never split at commas.
    std::optional<QString> header(const QString& name) const;
    QStringList headerValues(const QString& name) const;
    void add(const QString& name, const QString& value);
    // Removes every header of that canonical name, then appends the new one at the end.
    void set(const QString& name, const QString& value);

    // A ";"-separated parameter of a header value (the first piece, the main value, is never searched). The
    // split ignores quotes and brackets, so a parameter inside "<...>" is found too. Empty values count as absent.
    static std::optional<QString> param(const QString& name, const std::optional<QString>& value);
    static QString canonical(const QString& name);

    std::optional<std::pair<qint64, QString>> cseq() const;
    std::optional<QString> callId() const { return header(QStringLiteral("call-id")); }
    std::optional<QString> fromTag() const;
    std::optional<QString> toTag() const;
    std::optional<QString> viaBranch() const;
    std::optional<QString> contactURI() const;

    // Equal exactly when the wire texts are equal (a stored Content-Length is never written).
    bool operator==(const SipMessage& other) const { return serialize() == other.serialize(); }
};

} // namespace marovelle
