#pragma once

#include "realtime/printjobevent.h"

#include "foundation/cancellation.h"
#include "foundation/clock.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QSettings;

namespace marovelle {

class APIClient;
class PrinterStore;

// This device's executor of remote print jobs: takes the jobs meant for it, runs them strictly one after
// another (claim, load the order, print every copy on the default printer, report), shows each job's progress
// and outcome in its phase, and keeps the device registered with the service while it takes jobs. One per
// process; it outlives workspaces and sign-ins.
class RemotePrintCoordinator : public QObject {
    Q_OBJECT
    // "" (the popup is hidden), "printing", "done" or "failed".
    Q_PROPERTY(QString phaseName READ phaseName NOTIFY phaseChanged)
    Q_PROPERTY(QString orderLabel READ orderLabel NOTIFY phaseChanged)
    Q_PROPERTY(QString requestedBy READ requestedBy NOTIFY phaseChanged)
    Q_PROPERTY(QString message READ message NOTIFY phaseChanged)

public:
    struct Phase {
        enum class Kind { Printing, Done, Failed };
        Kind kind = Kind::Printing;
        QString order;       // the order label
        QString by;          // Printing: the requester's name
        QString message;     // Failed: why

        bool operator==(const Phase&) const = default;
        static Phase printing(QString order, QString by) { return {Kind::Printing, std::move(order), std::move(by), {}}; }
        static Phase done(QString order) { return {Kind::Done, std::move(order), {}, {}}; }
        static Phase failed(QString order, QString message) { return {Kind::Failed, std::move(order), {}, std::move(message)}; }
    };

    static constexpr std::chrono::milliseconds doneCloseAfter{1800};
    static constexpr std::chrono::milliseconds failedCloseAfter{6000};
    static constexpr std::chrono::milliseconds heartbeatPeriod{30000};
    static QString deviceIdKey() { return QStringLiteral("print.deviceID"); }
    // "đơn " and the number, or "đơn hàng" without one.
    static QString orderLabelFor(const QString& orderNumber);

    RemotePrintCoordinator(PrinterStore& store, QSettings* preferences, Clock& clock = Clock::system(),
                           QObject* parent = nullptr);
    ~RemotePrintCoordinator() override;

    // This installation's device id: made (a lower-case UUID) and stored on first use, read anew every time.
    QString deviceId() const;

    // Queues the job when this device takes it and starts running the queue; returns at once.
    void handle(const PrintJobEvent& job, APIClient* api);
    // Registers this device with the given setting; a failure is ignored.
    QCoro::Task<> sync(APIClient* api, bool enabled);
    // Registers again 30 s after each registration while remote printing is allowed; ends only when cancelled.
    QCoro::Task<> heartbeatLoop(APIClient* api);

    const std::optional<Phase>& phase() const { return m_phase; }
    QString phaseName() const;
    QString orderLabel() const { return m_phase ? m_phase->order : QString(); }
    QString requestedBy() const { return m_phase ? m_phase->by : QString(); }
    QString message() const { return m_phase ? m_phase->message : QString(); }
    // The backdrop's tap and "Đóng": closes a finished job's popup; a printing one stays.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void phaseChanged();

private:
    struct Waiting {
        PrintJobEvent job;
        std::optional<QString> workspaceId; // the store's workspace when the job came in
    };

    QCoro::Task<> drain(APIClient* api);
    QCoro::Task<> run(PrintJobEvent job, APIClient* api);
    void scheduleDismiss(std::chrono::milliseconds after);
    void cancelDismiss();
    void setPhase(std::optional<Phase> phase);

    PrinterStore& m_store;
    QSettings* m_preferences;
    Clock& m_clock;
    std::optional<Phase> m_phase;
    QList<Waiting> m_queue;
    bool m_processing = false;
    CancelScope m_scope;                    // the drain
    std::unique_ptr<CancelScope> m_dismiss; // the pending automatic close
};

} // namespace marovelle
