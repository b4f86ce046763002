#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace marovelle {

// A remote print request as the realtime gateway announces it ("print:job"). It is only a trigger: the
// printing feature claims the job at the service before it prints, and the claim decides.
struct PrintJobEvent {
    static constexpr qint64 minCopies = 1;
    static constexpr qint64 maxCopies = 5;

    QString jobId;
    QString orderId;
    QString orderNumber;
    QString kind = QStringLiteral("receipt");
    qint64 copies = 1; // always within minCopies…maxCopies
    std::optional<QString> targetDeviceId;
    QString requestedByName;

    PrintJobEvent() = default;
    PrintJobEvent(QString jobId, QString orderId, QString orderNumber, QString kind, qint64 copies,
                  std::optional<QString> targetDeviceId, QString requestedByName);

    bool operator==(const PrintJobEvent&) const = default;

    // No target means every device; a target (even an empty one) means that device alone, compared exactly.
    bool isFor(const QString& deviceId) const { return !targetDeviceId || *targetDeviceId == deviceId; }

    // The job of a realtime event (its name and its payload as JSON bytes): a "print:job" whose payload is an
    // object with text "job_id" and "order_id"; none for any other event. Optional keys of another type take
    // their defaults. (The realtime feature calls this, so printing takes the event's parts, not the event.)
    static std::optional<PrintJobEvent> fromEvent(const QString& name, const QByteArray& data);
};

} // namespace marovelle
