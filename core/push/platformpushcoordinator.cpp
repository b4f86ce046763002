/*
 * Connects the push platform with the rest of the app: it passes device tokens on, decides whether
 * an arriving notification is shown, and routes an opened one by the ids in its payload. Handlers
 * may be installed late: the last token and the last unhandled open of each kind are kept until
 * then. The permission methods end by reading the platform's status again, and only that status
 * decides about registering. The visible conversation id, set from outside, is what willPresent()
 * compares with.
 */
#include "platformpushcoordinator.h"

#include "foundation/clock.h"
#include "foundation/errorreporting.h"
#include "pushlogging.h"
#include "pushplatform.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// A payload value counts only when it is text: a number or anything else is as good as missing.
std::optional<QString> textValue(const QVariantMap& payload, const QString& key)
{
    const auto it = payload.constFind(key);
    if (it == payload.cend() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

} // namespace

PlatformPushCoordinator::PlatformPushCoordinator(PushPlatform& platform, QSettings& preferences, Clock& clock,
                                                 QObject* parent)
    : QObject(parent), m_platform(platform), m_preferences(preferences), m_clock(clock)
{
    // Connected from construction on, before any handler exists; both slots keep what they receive
    // without one.
    connect(&m_platform, &PushPlatform::tokenReceived, this, &PlatformPushCoordinator::tokenReceived);
    connect(&m_platform, &PushPlatform::activated, this, &PlatformPushCoordinator::opened);
    connect(&m_platform, &PushPlatform::registrationFailed, this, [](const QString& message) {
        // The app works on without push notifications; nobody is told but the crash reports.
        ErrorReporting::report(MessageError(message), u"PlatformPushCoordinator.registerForRemoteNotifications"_s);
    });
}

PlatformPushCoordinator::~PlatformPushCoordinator() = default;

QString PlatformPushCoordinator::tokenText(const QByteArray& token)
{
    // Two lower-case hex digits per byte, leading zeros included: the bytes 0A FF become "0aff".
    return QString::fromLatin1(token.toHex());
}

void PlatformPushCoordinator::tokenReceived(const QByteArray& token)
{
    // Never buffered for the handler: the deferred start-up registers deviceToken when it is set.
    m_deviceToken = tokenText(token);
    // The token is stored first, so a handler that reads it back already sees the new one.
    if (m_onToken)
        m_onToken(*m_deviceToken);
}

QCoro::Task<PushAuthorization> PlatformPushCoordinator::authorizationStatus()
{
    co_return co_await m_platform.authorizationStatus();
}

void PlatformPushCoordinator::registerForRemoteNotifications()
{
    m_platform.registerForRemoteNotifications();
}

QCoro::Task<> PlatformPushCoordinator::registerIfAuthorized()
{
    const PushAuthorization status = co_await m_platform.authorizationStatus();
    // With any other status nothing is registered and the caller is not told.
    if (status == PushAuthorization::Authorized || status == PushAuthorization::Provisional)
        m_platform.registerForRemoteNotifications();
}

QCoro::Task<> PlatformPushCoordinator::requestPermissionAndRegister()
{
    const PushAuthorization status = co_await m_platform.authorizationStatus();
    // Only an undecided user is asked; an earlier refusal stands, and turnOnAndRegister() is the
    // way past it.
    if (status == PushAuthorization::NotDetermined) {
        try {
            co_await m_platform.requestAuthorization();
        } catch (const Error& e) {
            // Refused or failed alike: the status read next decides.
            qCInfo(lcPush) << "the permission request failed:" << e.message();
        }
    }
    // The request returns no answer of its own, so the status is read a second time.
    co_await registerIfAuthorized();
}

bool PlatformPushCoordinator::canTurnOff() const
{
    return m_platform.canTurnOff();
}

bool PlatformPushCoordinator::turnedOff() const
{
    return m_platform.turnedOff();
}

void PlatformPushCoordinator::turnOff()
{
    m_platform.turnOff();
}

QCoro::Task<> PlatformPushCoordinator::turnOnAndRegister()
{
    try {
        // Asks whatever the status is. On the desktop a turned-off answer reads as Denied, so
        // requestPermissionAndRegister() would skip the request and could never turn notifications
        // on again.
        co_await m_platform.requestAuthorization();
    } catch (const Error& e) {
        qCInfo(lcPush) << "the permission request failed:" << e.message();
    }
    co_await registerIfAuthorized();
}

void PlatformPushCoordinator::startPermissionRequest()
{
    // Runs in the coordinator's own scope, so a caller that is not a coroutine can start it and
    // return.
    m_scope.launch([this]() -> QCoro::Task<> { co_await requestPermissionAndRegister(); });
}

QString PlatformPushCoordinator::unavailableReason() const
{
    return m_platform.unavailableReason();
}

bool PlatformPushCoordinator::primerSnoozed() const
{
    const QVariant stored = m_preferences.value(primerSnoozeKey());
    // A missing value, or one that is not a date and time, counts as not snoozed.
    if (stored.typeId() != QMetaType::QDateTime)
        return false;
    return stored.toDateTime() > m_clock.now();
}

void PlatformPushCoordinator::snoozePrimer()
{
    // The end of the snooze is stored, not its start, so it holds across restarts and a changed
    // duration does not affect one already running.
    m_preferences.setValue(primerSnoozeKey(), m_clock.now().addSecs(primerSnoozeDuration.count()));
}

PlatformPushCoordinator::PresentationOptions PlatformPushCoordinator::willPresent(const QVariantMap& payload)
{
    const std::optional<QString> conversation = textValue(payload, u"conversation_id"_s);
    // Called even when the notification is then suppressed.
    if (m_onForeground)
        m_onForeground();
    // The first test is needed: a payload without a conversation and no visible conversation are
    // both empty and would compare equal, which would hide calls and internal chats too.
    if (conversation && m_visibleConversationId == conversation)
        return {};
    return Banner | Sound | Badge;
}

void PlatformPushCoordinator::notificationArrived(const PushNotification& notification)
{
    // Any option at all shows the notification; the single flags are not passed to the platform.
    if (willPresent(notification.payload))
        m_platform.present(notification);
}

void PlatformPushCoordinator::notificationArrivedOutOfSight(const PushNotification& notification)
{
    // Skips willPresent(), so the foreground handler is not called and even the visible
    // conversation's notification is shown.
    m_platform.present(notification);
}

void PlatformPushCoordinator::opened(const QVariantMap& payload)
{
    // The order is the priority: a payload with both a call_id and a conversation_id opens the
    // call.
    if (const auto call = textValue(payload, u"call_id"_s))
        route(Call, *call, payload);
    else if (const auto chat = textValue(payload, u"internal_chat_id"_s))
        route(InternalChat, *chat, payload);
    else if (const auto conversation = textValue(payload, u"conversation_id"_s); conversation && *conversation != u"test"_s)
        route(Conversation, *conversation, payload);
    // Anything else (the service's test notification among it) opens nothing.
}

void PlatformPushCoordinator::route(Kind kind, const QString& id, const QVariantMap& payload)
{
    PushOpen open{id, textValue(payload, u"workspace_id"_s)};
    // Without a handler only the latest open of a kind is kept: of two chats opened before
    // start-up is complete, the second is delivered.
    if (m_onOpen[kind])
        m_onOpen[kind](open);
    else
        m_buffered[kind] = std::move(open);
}

void PlatformPushCoordinator::install(Kind kind, OpenHandler handler)
{
    // An empty handler removes the installed one; route() then buffers opens of this kind again.
    m_onOpen[kind] = std::move(handler);
    // Emptied before the call, so a buffered open is delivered at most once.
    if (m_onOpen[kind] && m_buffered[kind])
        m_onOpen[kind](*std::exchange(m_buffered[kind], std::nullopt));
}

void PlatformPushCoordinator::setVisibleConversationId(std::optional<QString> id)
{
    if (m_visibleConversationId == id)
        return;
    m_visibleConversationId = std::move(id);
    Q_EMIT visibleConversationIdChanged();
}

void PlatformPushCoordinator::setVisibleConversationIdText(const QString& id)
{
    // Empty text stands for no conversation on screen.
    setVisibleConversationId(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
}

} // namespace marovelle
