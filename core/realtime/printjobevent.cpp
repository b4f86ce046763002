/*
 * Turns the JSON payload of a realtime event into a print request, or into nothing when the event
 * has another name or lacks either of its two ids. Parsing settles only types and defaults; the
 * constructor then bounds the copy count, so a parsed job and one built from values keep the same
 * range.
 */
#include "printjobevent.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

PrintJobEvent::PrintJobEvent(QString jobId, QString orderId, QString orderNumber, QString kind, qint64 copies,
                             std::optional<QString> targetDeviceId, QString requestedByName)
    : jobId(std::move(jobId)), orderId(std::move(orderId)), orderNumber(std::move(orderNumber)),
      kind(std::move(kind)), copies(std::clamp(copies, minCopies, maxCopies)),
      targetDeviceId(std::move(targetDeviceId)), requestedByName(std::move(requestedByName))
{
}

std::optional<PrintJobEvent> PrintJobEvent::fromEvent(const QString& name, const QByteArray& payload)
{
    if (name != "print:job"_L1)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject data = document.object();
    // A missing key reads as an undefined value and fails like a wrong type; an empty string
    // passes.
    if (!data.value("job_id"_L1).isString() || !data.value("order_id"_L1).isString())
        return std::nullopt;

    const auto text = [&](QLatin1StringView key, const QString& fallback) {
        const QJsonValue value = data.value(key);
        return value.isString() ? value.toString() : fallback;
    };
    // A number of integral value within the integer range counts (2.0 is 2); text, fractions and anything
    // else give one copy.
    qint64 copies = 1;
    const QJsonValue copiesValue = data.value("copies"_L1);
    if (copiesValue.isDouble()) {
        // The bound sits just under 2^63 (about 9.22e18), which keeps the cast to qint64 defined.
        // So 1e30 leaves one copy, while 40 passes here and the constructor cuts it to 5.
        const double d = copiesValue.toDouble();
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.2e18)
            copies = qint64(d);
    }
    // Null, a number or a missing key leaves no target, which isFor takes as every device.
    std::optional<QString> target;
    if (data.value("target_device_id"_L1).isString())
        target = data.value("target_device_id"_L1).toString();

    return PrintJobEvent(data.value("job_id"_L1).toString(), data.value("order_id"_L1).toString(),
                         text("order_number"_L1, QString()), text("kind"_L1, u"receipt"_s), copies,
                         std::move(target), text("requested_by_name"_L1, QString()));
}

} // namespace marovelle
