/*
 * Collects breadcrumbs, user and scope under one mutex, builds an event from a snapshot of them
 * and posts it as JSON. captureError() copies the shared state, fills and serialises the event
 * without the lock, then queues the bytes to m_context, whose thread runs post(). Hooks are copied
 * out before they are called, so they may use the client themselves. Breadcrumbs and captures
 * before start() are dropped, but a user or scope set earlier is kept.
 */
#include "crashreportclient.h"

#include "api/httptransport.h"
#include "foundation/error.h"
#include "foundation/typename.h"
#include "monitoringlogging.h"

#include <QJsonDocument>
#include <QMetaObject>
#include <QMutexLocker>
#include <QUuid>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcMonitoring, "marovelle.monitoring")

namespace marovelle {

namespace {

constexpr double kPostTimeoutSeconds = 30;

} // namespace

CrashReportClient::CrashReportClient(QNetworkAccessManager& network, const Clock& clock)
    : m_network(network), m_clock(clock), m_context(std::make_unique<QObject>())
{
}

CrashReportClient::~CrashReportClient() = default;

void CrashReportClient::start(CrashReportOptions options)
{
    QMutexLocker locker(&m_lock);
    if (m_running)
        return;
    m_options = std::move(options);
    // With a negative cap the trimming loop in addBreadcrumb() would go on with an empty list,
    // since 0 > -1; zero simply keeps no breadcrumbs.
    m_options.maxBreadcrumbs = std::max(0, m_options.maxBreadcrumbs);
    m_running = true;
}

bool CrashReportClient::isRunning() const
{
    QMutexLocker locker(&m_lock);
    return m_running;
}

void CrashReportClient::setUser(std::optional<CrashUser> user)
{
    QMutexLocker locker(&m_lock);
    m_user = std::move(user);
}

void CrashReportClient::configureScope(const std::function<void(CrashScope&)>& configure)
{
    // The callback runs with the lock held and QMutex is not recursive, so it must not call back
    // into this client.
    QMutexLocker locker(&m_lock);
    configure(m_scope);
}

void CrashReportClient::addBreadcrumb(CrashBreadcrumb breadcrumb)
{
    std::function<CrashBreadcrumb(CrashBreadcrumb)> hook;
    {
        QMutexLocker locker(&m_lock);
        if (!m_running)
            return;
        hook = m_options.beforeBreadcrumb;
    }
    if (!breadcrumb.timestamp.isValid())
        breadcrumb.timestamp = m_clock.now();
    if (hook)
        breadcrumb = hook(std::move(breadcrumb)); // outside the lock: a hook may itself log a breadcrumb

    QMutexLocker locker(&m_lock);
    m_breadcrumbs.append(std::move(breadcrumb));
    // The oldest go first: with a cap of 100, the 101st entry pushes out the first.
    while (m_breadcrumbs.size() > m_options.maxBreadcrumbs)
        m_breadcrumbs.removeFirst();
}

std::optional<QString> CrashReportClient::captureError(const std::exception& error,
                                                       const std::function<void(CrashScope&)>& configure)
{
    CrashEvent event;
    CrashScope scope;
    std::function<CrashEvent(CrashEvent)> beforeSend;
    {
        QMutexLocker locker(&m_lock);
        if (!m_running)
            return std::nullopt;
        scope = m_scope;
        event.user = m_user;
        event.breadcrumbs = m_breadcrumbs;
        event.environment = m_options.environment;
        event.release = m_options.releaseName;
        beforeSend = m_options.beforeSend;
    }
    // Works on the copy, so nothing set here reaches later events.
    if (configure)
        configure(scope);

    event.eventId = QUuid::createUuid().toString(QUuid::Id128);
    event.timestamp = m_clock.now();
    event.level = scope.level().value_or(CrashLevel::Error);
    // typeid on the reference gives the dynamic type, so a derived error is reported under its own
    // type.
    event.exceptionType = readableTypeName(typeid(error));
    event.exceptionValue = describeException(error);
    event.tags = scope.tags();
    event.contexts = scope.contexts();
    event.fingerprint = scope.fingerprint();
    event.request = scope.request();
    if (beforeSend)
        event = beforeSend(std::move(event));

    // Read after the hook, which may return another event: the caller gets the id that is put in
    // the payload.
    const QString id = event.eventId;
    QByteArray payload = QJsonDocument(event.toJson()).toJson(QJsonDocument::Compact);
    // The post itself belongs to the client's thread, whatever thread captured.
    QMetaObject::invokeMethod(
        m_context.get(), [this, payload = std::move(payload)]() mutable { post(std::move(payload)); },
        Qt::QueuedConnection);
    return id;
}

void CrashReportClient::post(QByteArray payload)
{
    HttpRequest request;
    {
        QMutexLocker locker(&m_lock);
        request.url = m_options.endpoint;
    }
    request.method = "POST";
    request.setHeader("Content-Type", "application/json");
    request.body = std::move(payload);
    request.timeoutSeconds = kPostTimeoutSeconds;

    // Counted before the launch so that a task finishing at once has something to take back; both
    // changes happen on the client's thread, so a plain int is enough.
    ++m_postsInFlight;
    m_posts.launch([this, request]() -> QCoro::Task<> {
        auto sending = transfer(m_network, request, {});
        try {
            const HttpReply reply = co_await std::move(sending);
            if (reply.status < 200 || reply.status > 299)
                qCWarning(lcMonitoring) << "crash report refused with status" << reply.status;
        } catch (const TransferFailure&) {
            qCWarning(lcMonitoring) << "crash report could not be sent";
        }
        // Reached only when not cancelled: a cancellation (the client going away) leaves by CancelledError.
        --m_postsInFlight;
    });
}

} // namespace marovelle
