/*
 * Turns the raw bytes of one HTTP request into a verdict and, for the callback path, its
 * parameters. It keeps nothing between calls: the caller passes everything received so far and
 * calls again with the longer buffer after Incomplete. The path is judged only after the declared
 * body is in, so a request for another path also stays Incomplete until then.
 */
#include "loopbackrequest.h"

#include <QList>
#include <QUrlQuery>

namespace marovelle {

namespace {

// An encoded plus survives because it is decoded after the replacement: "a=1+2&b=x%2By" gives "1
// 2" and "x+y". A repeated name keeps its last value.
QMap<QString, QString> formParameters(QByteArray encoded)
{
    // application/x-www-form-urlencoded: "+" is a space.
    encoded.replace('+', "%20");
    QMap<QString, QString> parameters;
    const QUrlQuery query(QString::fromUtf8(encoded));
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded))
        parameters.insert(name, value);
    return parameters;
}

LoopbackRequest withState(LoopbackRequest::State state)
{
    LoopbackRequest request;
    request.state = state;
    return request;
}

} // namespace

LoopbackRequest LoopbackRequest::parse(const QByteArray& received)
{
    if (received.size() > maximumBytes)
        return withState(State::TooLarge);
    const qsizetype headerEnd = received.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return withState(State::Incomplete);
    const QList<QByteArray> lines = received.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() < 3)
        return withState(State::Malformed);
    // Stays 0 when the header is absent or is not a number, so such a request is complete at its
    // blank line.
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
            contentLength = line.mid(colon + 1).trimmed().toLongLong();
    }
    if (contentLength < 0 || contentLength > maximumBytes)
        return withState(State::TooLarge);
    const QByteArray body = received.mid(headerEnd + 4);
    if (body.size() < contentLength)
        return withState(State::Incomplete); // the rest of the form is still on its way

    const QByteArray method = requestLine.at(0);
    const QByteArray target = requestLine.at(1);
    const qsizetype question = target.indexOf('?');
    const QByteArray path = question < 0 ? target : target.left(question);
    if (path != "/callback" || (method != "GET" && method != "POST"))
        return withState(State::NotCallback);
    LoopbackRequest request = withState(State::Complete);
    if (question >= 0)
        request.parameters = formParameters(target.mid(question + 1));
    if (method == "POST") {
        // Bytes beyond the declared length are ignored. A form value replaces a query value of the
        // same name.
        const QMap<QString, QString> form = formParameters(body.left(contentLength));
        for (auto it = form.constBegin(); it != form.constEnd(); ++it)
            request.parameters.insert(it.key(), it.value());
    }
    return request;
}

} // namespace marovelle
