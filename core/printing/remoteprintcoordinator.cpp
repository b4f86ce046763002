/*
 * Turns print events from the service into printed receipts. handle() filters and queues an event;
 * one drain() at a time takes jobs off the queue and awaits run() for each, which claims, prints
 * and reports before the next job starts. Progress and outcome reach the interface through
 * setPhase(), and an outcome disappears after a delay unless close() or the next claimed job comes
 * first. Registration shares only the device id and the store's setting with this path.
 */
#include "remoteprintcoordinator.h"

#include "printendpoints.h"
#include "printerstore.h"

#include "config/bundleinfo.h"
#include "orders/orderendpoints.h"

#include <QLoggingCategory>
#include <QSettings>
#include <QSysInfo>
#include <QUuid>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcRemotePrint, "marovelle.printing.remote")

namespace marovelle {

QString RemotePrintCoordinator::orderLabelFor(const QString& orderNumber)
{
    return orderNumber.isEmpty() ? u"đơn hàng"_s : u"đơn "_s + orderNumber;
}

RemotePrintCoordinator::RemotePrintCoordinator(PrinterStore& store, QSettings* preferences, Clock& clock,
                                               QObject* parent)
    : QObject(parent), m_store(store), m_preferences(preferences), m_clock(clock)
{
}

RemotePrintCoordinator::~RemotePrintCoordinator() = default;

QString RemotePrintCoordinator::deviceId() const
{
    if (m_preferences) {
        const QVariant stored = m_preferences->value(deviceIdKey());
        // Only a value of string type is accepted; a missing one or one of another type is
        // replaced by a new id. Without a preferences object nothing is kept, so each call makes a
        // different id.
        if (stored.typeId() == QMetaType::QString)
            return stored.toString();
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    if (m_preferences)
        m_preferences->setValue(deviceIdKey(), id);
    return id;
}

QString RemotePrintCoordinator::phaseName() const
{
    if (!m_phase)
        return {};
    switch (m_phase->kind) {
    case Phase::Kind::Printing:
        return u"printing"_s;
    case Phase::Kind::Done:
        return u"done"_s;
    case Phase::Kind::Failed:
        return u"failed"_s;
    }
    return {};
}

void RemotePrintCoordinator::setPhase(std::optional<Phase> phase)
{
    if (m_phase == phase)
        return;
    m_phase = std::move(phase);
    Q_EMIT phaseChanged();
}

void RemotePrintCoordinator::close()
{
    if (!m_phase || m_phase->kind == Phase::Kind::Printing)
        return;
    cancelDismiss();
    setPhase(std::nullopt);
}

void RemotePrintCoordinator::handle(const PrintJobEvent& job, APIClient* api)
{
    // Checked once, before queueing: a job that fails any of these is dropped without being
    // claimed or reported.
    if (!api || !m_store.allowRemotePrint() || !job.isFor(deviceId()) || !m_store.defaultPrinter())
        return;
    // Only waiting jobs are compared. The running one has already left the queue, so a repeat of
    // it is queued again and its claim decides whether it runs.
    for (const Waiting& waiting : std::as_const(m_queue)) {
        if (waiting.job.jobId == job.jobId)
            return;
    }
    m_queue.append({job, m_store.workspaceId()});
    if (m_processing)
        return;
    // Set before the launch: if drain() ran to its end without suspending, setting it afterwards
    // would overwrite its reset and no later job would start.
    m_processing = true;
    m_scope.launch([this, api]() -> QCoro::Task<> { co_await drain(api); });
}

QCoro::Task<> RemotePrintCoordinator::drain(APIClient* api)
{
    // The queue is read anew on each turn, because handle() may append to it while run() is
    // suspended.
    while (!m_queue.isEmpty()) {
        const Waiting next = m_queue.takeFirst();
        // A job that waited through a workspace switch or a sign-out would print another shop's receipt
        // header on another shop's printer: it is dropped.
        if (next.workspaceId != m_store.workspaceId())
            continue;
        PrintJobEvent job = next.job; // named: see run()
        co_await run(std::move(job), api);
    }
    // Nothing suspends between finding the queue empty and this reset, so no job can be queued in
    // between by the same thread and then be left waiting.
    m_processing = false;
}

QCoro::Task<> RemotePrintCoordinator::run(PrintJobEvent job, APIClient* api)
{
    // Read once, so that the claim and the report name the same device even when no preferences
    // keep the id.
    const QString device = deviceId();
    try {
        // Named arguments: GCC 12 destroys a temporary built inside a co_await expression twice.
        QString id = job.jobId;
        QString claimant = device;
        // Nothing is shown before the claim succeeds: a refused job leaves the previous outcome
        // and its timer as they are.
        co_await printapi::claimPrintJob(*api, std::move(id), std::move(claimant));
    } catch (const Error& error) {
        qCDebug(lcRemotePrint) << "claim refused:" << error.message();
        co_return;
    }
    // The previous job's timer would otherwise hide this one's progress: a job claimed 500 ms
    // after a success would lose its popup 1300 ms later.
    cancelDismiss();
    const QString label = orderLabelFor(job.orderNumber);
    setPhase(Phase::printing(label, job.requestedByName));

    bool ok = false;
    std::optional<QString> failure;
    std::optional<OrderDetail> order;
    try {
        QString id = job.orderId;
        order = co_await orderapi::order(*api, std::move(id));
    } catch (const Error&) {
        failure = u"Không tải được đơn hàng"_s;
    }
    if (order) {
        ok = true;
        // The first copy that is not sent ends the job. With three copies and a failure on the
        // second, one is printed, the third is not tried and the whole job is reported as failed.
        // With zero copies it ends as done.
        for (qint64 n = 0; n < job.copies; ++n) {
            OrderDetail copy = *order;
            std::optional<PrinterConfig> defaultOne;
            const ReceiptPrinter::PrintOutcome outcome = co_await m_store.print(std::move(copy), std::move(defaultOne));
            if (outcome == ReceiptPrinter::PrintOutcome::Sent)
                continue;
            ok = false;
            // A refusal because another print runs is not the failure that an older message describes.
            failure = outcome == ReceiptPrinter::PrintOutcome::Failed && m_store.lastError()
                          ? *m_store.lastError()
                          : u"In thất bại"_s;
            break;
        }
    }

    // Reports a failed load as well as a failed print. If the report itself fails, the popup still
    // shows how the printing went.
    try {
        QString id = job.jobId;
        QString reporter = device;
        std::optional<QString> error = failure;
        co_await printapi::finishPrintJob(*api, std::move(id), std::move(reporter), ok, std::move(error));
    } catch (const Error& error) {
        qCDebug(lcRemotePrint) << "result not reported:" << error.message();
    }
    if (ok) {
        setPhase(Phase::done(label));
        scheduleDismiss(doneCloseAfter);
    } else {
        setPhase(Phase::failed(label, failure.value_or(u"In thất bại"_s)));
        scheduleDismiss(failedCloseAfter);
    }
}

void RemotePrintCoordinator::cancelDismiss()
{
    if (m_dismiss) {
        m_dismiss->cancel();
        m_dismiss.reset();
    }
}

void RemotePrintCoordinator::scheduleDismiss(std::chrono::milliseconds after)
{
    cancelDismiss();
    m_dismiss = std::make_unique<CancelScope>();
    // The scope belongs to the coordinator: destroying either cancels the close before it touches anything.
    m_dismiss->launch([this, after]() -> QCoro::Task<> {
        co_await m_clock.sleep(after);
        // m_dismiss is left set here, because resetting it would destroy the scope this coroutine
        // runs in; the next cancelDismiss() removes it.
        setPhase(std::nullopt);
    });
}

QCoro::Task<> RemotePrintCoordinator::sync(APIClient* api, bool enabled)
{
    if (!api)
        co_return;
    QString version = BundleInfo::current().shortVersion.value_or(QString());
    try {
        QString device = deviceId();
        QString name = QSysInfo::machineHostName();
        QString platform = u"mac"_s;
        co_await printapi::registerPrintDevice(*api, std::move(device), std::move(name), std::move(platform), enabled,
                                               std::move(version));
    } catch (const Error& error) {
        qCDebug(lcRemotePrint) << "device registration failed:" << error.message();
    }
}

QCoro::Task<> RemotePrintCoordinator::heartbeatLoop(APIClient* api)
{
    for (;;) {
        CancelScope::throwIfCancelled();
        // The setting is read on every turn, so the loop keeps sleeping while it is off and
        // registers within one period after it is switched on.
        if (m_store.allowRemotePrint())
            co_await sync(api, true);
        co_await m_clock.sleep(heartbeatPeriod);
    }
}

} // namespace marovelle
