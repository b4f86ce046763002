#include "realtimeframe.h"

#include "pbreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringDecoder>

#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

std::optional<QJsonObject> parseObject(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// An integer is a JSON number of integral value: "2001" as text or true as a boolean is none. Bounded to the
// integers a double holds exactly, so the cast below is always defined.
std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    constexpr double limit = 9007199254740992.0; // 2^53
    if (!std::isfinite(d) || std::trunc(d) != d || std::fabs(d) > limit)
        return std::nullopt;
    return qint64(d);
}

// QJsonDocument writes only objects and arrays: a scalar payload is written inside an array, which is then
// taken off again.
QByteArray compactJson(const QJsonValue& value)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    if (wrapped.size() < 2 || !wrapped.startsWith('[') || !wrapped.endsWith(']'))
        return "null"_ba;
    return wrapped.mid(1, wrapped.size() - 2);
}

std::optional<QString> utf8Text(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<RealtimeEvent> eventFromRecord(const QByteArray& record)
{
    QString group;
    qint64 contentType = 0;
    std::optional<QByteArray> content;
    PBReader reader(record);
    while (const auto field = reader.next()) {
        // The last occurrence of a field wins, also when it has the wrong wire form.
        if (field->field == 3)
            group = field->bytes ? utf8Text(*field->bytes).value_or(QString()) : QString();
        else if (field->field == 11)
            contentType = field->varint ? qint64(*field->varint) : 0;
        else if (field->field == 12)
            content = field->bytes;
    }
    if (contentType != RealtimeFrame::customContentType || !content)
        return std::nullopt;

    const std::optional<QJsonObject> outer = parseObject(*content);
    if (!outer || !outer->value("data"_L1).isString())
        return std::nullopt;
    const std::optional<QJsonObject> inner = parseObject(outer->value("data"_L1).toString().toUtf8());
    if (!inner || !inner->value("event"_L1).isString())
        return std::nullopt;
    const QJsonValue payload = inner->value("data"_L1);

    RealtimeEvent event;
    event.name = inner->value("event"_L1).toString();
    event.group = group;
    event.data = payload.isUndefined() ? "null"_ba : compactJson(payload);
    return event;
}

void readMessageList(const QByteArray& list, QList<RealtimeEvent>& out)
{
    PBReader reader(list);
    while (const auto field = reader.next()) {
        if (field->field == 1 && field->bytes) {
            if (auto event = eventFromRecord(*field->bytes))
                out.append(std::move(*event));
        }
    }
}

void readMapEntry(const QByteArray& entry, QList<RealtimeEvent>& out)
{
    PBReader reader(entry);
    while (const auto field = reader.next()) {
        if (field->field == 2 && field->bytes)
            readMessageList(*field->bytes, out);
    }
}

} // namespace

QList<RealtimeEvent> RealtimeFrame::eventsFromBatch(const QByteArray& batch)
{
    QList<RealtimeEvent> out;
    PBReader reader(batch);
    // A malformed inner level stops only itself: the events found so far and those of later entries stay.
    while (const auto field = reader.next()) {
        if ((field->field == 1 || field->field == 2) && field->bytes)
            readMapEntry(*field->bytes, out);
    }
    return out;
}

QList<RealtimeEvent> RealtimeFrame::events(const QByteArray& frame)
{
    const std::optional<QJsonObject> object = parseObject(frame);
    if (!object || integer(object->value("reqIdentifier"_L1)) != pushIdentifier)
        return {};
    const QJsonValue data = object->value("data"_L1);
    if (!data.isString())
        return {};
    const QString text = data.toString();
    // Only the base64 alphabet is accepted, so no character may become another byte on the way to Latin-1.
    for (const QChar c : text) {
        if (c.unicode() > 0x7f)
            return {};
    }
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    return eventsFromBatch(*decoded);
}

std::optional<RealtimeFrame::Refusal> RealtimeFrame::refusal(const QByteArray& firstFrame)
{
    const std::optional<QJsonObject> object = parseObject(firstFrame);
    if (!object || object->contains("reqIdentifier"_L1))
        return std::nullopt;
    const std::optional<qint64> code = integer(object->value("errCode"_L1));
    if (!code || *code == 0)
        return std::nullopt;
    const QJsonValue message = object->value("errMsg"_L1);
    return Refusal{*code, message.isString() ? message.toString() : QString()};
}

} // namespace marovelle
