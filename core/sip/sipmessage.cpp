/*
 * Converts between SIP wire text and SipMessage, and reads single fields out of stored headers.
 * Parsing separates head from body at a blank line, reads the start line, joins folded header
 * lines and cuts the body to Content-Length; serializing writes the parts back in order. Lookups
 * compare canonical names on both sides, so short and long forms in any letter case find the same
 * headers. The field readers at the end build on those lookups and return nothing when their
 * header is absent.
 */
#include "sipmessage.h"

#include "foundation/trimming.h"
#include "siptext.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// Splits at spaces into at most three pieces, a run of spaces counting as one separator; the third piece keeps
// the rest of the line with its inner spaces.
QStringList splitStartLine(const QString& line)
{
    // "SIP/2.0 486 Busy Here" gives "SIP/2.0", "486" and "Busy Here", so a reason phrase survives
    // whole. An empty or blank line gives an empty list.
    QStringList pieces;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n && pieces.size() < 2) {
        while (i < n && line[i] == u' ')
            ++i;
        if (i >= n)
            break;
        qsizetype end = i;
        while (end < n && line[end] != u' ')
            ++end;
        pieces.append(line.mid(i, end - i));
        i = end;
    }
    while (i < n && line[i] == u' ')
        ++i;
    if (i < n)
        pieces.append(line.mid(i));
    return pieces;
}

// Removes every quote at either end, paired or not; quotes further inside stay.
QString stripQuotes(QString value)
{
    while (value.startsWith(u'"'))
        value.remove(0, 1);
    while (value.endsWith(u'"'))
        value.chop(1);
    return value;
}

} // namespace

SipMessage SipMessage::request(const QString& method, const QString& uri)
{
    SipMessage message;
    message.method = method;
    message.uri = uri;
    return message;
}

SipMessage SipMessage::response(qint64 status, const QString& reason)
{
    SipMessage message;
    message.status = status;
    message.reason = reason;
    return message;
}

// Lower-cases the name and expands the one-letter compact forms: "V" and "Via" both become "via".
// A single letter outside the table is returned as it is, in lower case.
QString SipMessage::canonical(const QString& name)
{
    const QString lower = name.toLower();
    if (lower.size() != 1)
        return lower;
    switch (lower[0].unicode()) {
    case u'v': return u"via"_s;
    case u'f': return u"from"_s;
    case u't': return u"to"_s;
    case u'i': return u"call-id"_s;
    case u'm': return u"contact"_s;
    case u'l': return u"content-length"_s;
    case u'c': return u"content-type"_s;
    default: return lower;
    }
}

std::optional<SipMessage> SipMessage::parse(const QString& text)
{
    QString head = text;
    QString body;
    // A CRLF blank line is looked for through the whole text before a bare LF one is tried. With
    // neither, everything is head and the body stays empty.
    if (qsizetype at = text.indexOf("\r\n\r\n"_L1); at >= 0) {
        head = text.left(at);
        body = text.mid(at + 4);
    } else if (at = text.indexOf("\n\n"_L1); at >= 0) {
        head = text.left(at);
        body = text.mid(at + 2);
    }
    // With one kind of line end left, a single split serves both. The split returns at least one
    // piece, so taking the first line is valid even for empty text.
    head.replace("\r\n"_L1, "\n"_L1);
    const QStringList lines = head.split(u'\n');

    SipMessage message;
    const QString& start = lines.first();
    const QStringList pieces = splitStartLine(start);
    // A response has the version first and a request has it last, as in "OPTIONS sip:host
    // SIP/2.0". This test therefore decides which of the two field pairs gets filled.
    if (start.startsWith("SIP/2.0 "_L1)) {
        if (pieces.size() < 2)
            return std::nullopt;
        const auto status = siptext::parseInteger(pieces[1]);
        if (!status)
            return std::nullopt;
        message.status = *status;
        message.reason = pieces.size() > 2 ? pieces[2] : QString();
    } else {
        if (pieces.size() != 3 || !pieces[2].startsWith("SIP/2.0"_L1))
            return std::nullopt;
        message.method = pieces[0];
        message.uri = pieces[1];
    }

    // A header is held back until the next line shows whether it is continued. "Subject: a"
    // followed by " b" is stored as one header with the value "a b".
    std::optional<Header> pending;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.isEmpty())
            continue;
        if (pending && (line.startsWith(u' ') || line.startsWith(u'\t'))) {
            pending->value += u' ' + trimSpacesAndTabs(line);
            continue;
        }
        // Emptied before the colon check, so a folded line after a skipped line without a colon
        // cannot attach itself to the header before that.
        if (pending)
            message.headers.append(*std::exchange(pending, std::nullopt));
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        pending = Header{trimSpacesAndTabs(line.left(colon)), trimSpacesAndTabs(line.mid(colon + 1))};
    }
    if (pending)
        message.headers.append(*pending);

    message.body = body;
    // Content-Length counts UTF-8 bytes, not characters, so the cut is made on the encoded body:
    // "éa" is three bytes, and a length of 2 keeps "é". A length that is missing, unreadable,
    // negative or not below the real size leaves the body whole.
    if (const auto length = message.header(u"content-length"_s)) {
        if (const auto n = siptext::parseInteger(*length); n && *n >= 0) {
            const QByteArray bytes = body.toUtf8();
            if (*n < bytes.size())
                message.body = QString::fromUtf8(bytes.left(*n));
        }
    }
    return message;
}

QString SipMessage::serialize() const
{
    QString out;
    // Both method and uri are needed for a request line. Otherwise a response is written, with
    // status 500 when none is set.
    if (method && uri)
        out = *method + u' ' + *uri + " SIP/2.0\r\n"_L1;
    else
        out = "SIP/2.0 "_L1 + QString::number(status.value_or(500)) + u' ' + reason.value_or(QString()) + "\r\n"_L1;
    for (const Header& header : headers) {
        // The stored length, compact "l" included, is left out because the body may have changed
        // since; the line after the loop counts its bytes afresh.
        if (canonical(header.name) == "content-length"_L1)
            continue;
        out += header.name + ": "_L1 + header.value + "\r\n"_L1;
    }
    out += "Content-Length: "_L1 + QString::number(body.toUtf8().size()) + "\r\n\r\n"_L1 + body;
    return out;
}

std::optional<QString> SipMessage::header(const QString& name) const
{
    const QString wanted = canonical(name);
    for (const Header& header : headers) {
        if (canonical(header.name) == wanted)
            return header.value;
    }
    return std::nullopt;
}

QStringList SipMessage::headerValues(const QString& name) const
{
    const QString wanted = canonical(name);
    QStringList values;
    for (const Header& header : headers) {
        if (canonical(header.name) == wanted)
            values.append(header.value);
    }
    return values;
}

void SipMessage::add(const QString& name, const QString& value)
{
    headers.append(Header{name, value});
}

void SipMessage::set(const QString& name, const QString& value)
{
    const QString wanted = canonical(name);
    // Comparing canonical names means that setting "Via" also removes a header stored as "v".
    headers.removeIf([&](const Header& header) { return canonical(header.name) == wanted; });
    add(name, value);
}

std::optional<QString> SipMessage::param(const QString& name, const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    const QStringList pieces = value->split(u';', Qt::SkipEmptyParts);
    const QString wanted = name.toLower();
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces[i];
        // Leading equals signs are dropped first, so the next one found separates name from value.
        // Any later one belongs to the value.
        while (piece.startsWith(u'='))
            piece.remove(0, 1);
        const qsizetype eq = piece.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = trimSpacesAndTabs(piece.left(eq));
        const QString rest = piece.mid(eq + 1);
        // The search goes on past an empty value: in "x;tag=;tag=a1" the result for tag is a1.
        if (rest.isEmpty())
            continue; // "tag=" has no value
        if (key.toLower() == wanted)
            return stripQuotes(trimSpacesAndTabs(rest));
    }
    return std::nullopt;
}

std::optional<std::pair<qint64, QString>> SipMessage::cseq() const
{
    const auto value = header(u"cseq"_s);
    if (!value)
        return std::nullopt;
    // "314 INVITE" gives 314 and "INVITE". The method keeps its letter case, and response routing
    // compares it exactly.
    const QStringList pieces = value->split(u' ', Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    const auto number = siptext::parseInteger(pieces[0]);
    if (!number)
        return std::nullopt;
    return std::pair{*number, pieces[1]};
}

std::optional<QString> SipMessage::fromTag() const
{
    return param(u"tag"_s, header(u"from"_s));
}

std::optional<QString> SipMessage::toTag() const
{
    return param(u"tag"_s, header(u"to"_s));
}

std::optional<QString> SipMessage::viaBranch() const
{
    // Uses the first Via in message order, which is the topmost one and belongs to the latest
    // sender.
    return param(u"branch"_s, header(u"via"_s));
}

std::optional<QString> SipMessage::contactURI() const
{
    const auto value = header(u"contact"_s);
    if (!value)
        return std::nullopt;
    const qsizetype open = value->indexOf(u'<');
    const qsizetype close = value->indexOf(u'>');
    // "<sip:bob@host>;expires=60" gives sip:bob@host. Without a bracket pair in this order, the
    // first non-blank piece before a semicolon is used instead.
    if (open >= 0 && close > open)
        return value->mid(open + 1, close - open - 1);
    for (const QString& piece : value->split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = trimSpacesAndTabs(piece);
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return std::nullopt;
}

} // namespace marovelle
