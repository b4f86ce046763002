#include "desktopnotifications.h"

#include "pushlogging.h"

#include <QDBusPendingCallWatcher>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {
const QString objectPath = u"/org/freedesktop/Notifications"_s;
const QString interfaceName = u"org.freedesktop.Notifications"_s;
} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QSettings& preferences, QString appName,
                                           QObject* parent)
    : PushPlatform(parent), m_bus(std::move(bus)), m_preferences(preferences), m_appName(std::move(appName))
{
    m_bus.connect(serviceName(), objectPath, interfaceName, u"ActionInvoked"_s, this,
                  SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(serviceName(), objectPath, interfaceName, u"NotificationClosed"_s, this,
                  SLOT(onNotificationClosed(uint, uint)));
}

DesktopNotifications::~DesktopNotifications()
{
    m_bus.disconnect(serviceName(), objectPath, interfaceName, u"ActionInvoked"_s, this,
                     SLOT(onActionInvoked(uint, QString)));
    m_bus.disconnect(serviceName(), objectPath, interfaceName, u"NotificationClosed"_s, this,
                     SLOT(onNotificationClosed(uint, uint)));
}

QCoro::Task<QDBusMessage> DesktopNotifications::call(QString method, QVariantList arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(serviceName(), objectPath, interfaceName, method);
    message.setArguments(arguments);
    QDBusPendingCall pending = m_bus.asyncCall(message);
    // Without a bus the call fails at once, and a watcher of a call that never went out never reports.
    if (pending.isFinished())
        co_return pending.reply();
    auto watcher = std::make_shared<std::unique_ptr<QDBusPendingCallWatcher>>();
    // A call cannot be taken back: a cancelled wait only stops listening.
    Suspension answered([pending, watcher](Suspension::Completion done) mutable {
        *watcher = std::make_unique<QDBusPendingCallWatcher>(pending);
        QObject::connect(watcher->get(), &QDBusPendingCallWatcher::finished, watcher->get(), [done] { done(); });
    }, [watcher] { watcher->reset(); });
    co_await answered;
    co_return pending.reply();
}

bool DesktopNotifications::turnedOff() const
{
    const QVariant answer = m_preferences.value(permissionKey());
    return answer.isValid() && !answer.toBool();
}

void DesktopNotifications::turnOff()
{
    m_preferences.setValue(permissionKey(), false);
}

QCoro::Task<PushAuthorization> DesktopNotifications::authorizationStatus()
{
    if (turnedOff()) {
        m_unavailable.clear();
        co_return PushAuthorization::Denied;
    }
    if (!m_preferences.value(permissionKey()).toBool())
        co_return PushAuthorization::NotDetermined;
    // Asked for the service's capabilities rather than whether its name has an owner: a service that the bus
    // starts on demand answers too.
    QVariantList none;
    const QDBusMessage reply = co_await call(u"GetCapabilities"_s, std::move(none));
    if (reply.type() == QDBusMessage::ReplyMessage) {
        m_unavailable.clear();
        co_return PushAuthorization::Authorized;
    }
    // There are no notification settings to send the user to: say what is missing on this machine.
    m_unavailable = m_bus.isConnected()
        ? u"Không bật được thông báo: máy này không có dịch vụ thông báo của màn hình đang chạy."_s
        : u"Không bật được thông báo: ứng dụng không có phiên D-Bus của màn hình để gửi thông báo."_s;
    co_return PushAuthorization::Denied;
}

QCoro::Task<> DesktopNotifications::requestAuthorization()
{
    // The user's "yes" in the primer or the notifications screen is the whole prompt on a desktop.
    m_preferences.setValue(permissionKey(), true);
    co_return;
}

void DesktopNotifications::registerForRemoteNotifications()
{
    qCInfo(lcPush) << "no remote push service on this platform: no device token";
}

void DesktopNotifications::present(const PushNotification& notification)
{
    m_scope.launch([this, notification]() -> QCoro::Task<> { co_await show(notification); });
}

QCoro::Task<> DesktopNotifications::show(PushNotification notification)
{
    QVariantList none;
    const QDBusMessage capabilities = co_await call(u"GetCapabilities"_s, std::move(none));
    QString body = notification.body;
    // A server with markup would read a customer's "<b>" as formatting: outside text stays plain text.
    if (capabilities.type() == QDBusMessage::ReplyMessage && !capabilities.arguments().isEmpty()
        && capabilities.arguments().first().toStringList().contains(u"body-markup"_s))
        body = body.toHtmlEscaped();
    // "default" is the action of a click on the notification itself.
    const QVariantList arguments{m_appName, 0u, QString(), notification.title, body,
                                 QStringList{u"default"_s, QString()}, QVariantMap(), -1};
    const QDBusMessage reply = co_await call(u"Notify"_s, arguments);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCInfo(lcPush) << "no notification service shows notifications:" << reply.errorName();
        co_return;
    }
    m_payloads.insert(reply.arguments().first().toUInt(), notification.payload);
}

void DesktopNotifications::onActionInvoked(uint id, const QString& action)
{
    if (action != u"default"_s)
        return;
    const auto it = m_payloads.constFind(id);
    if (it == m_payloads.cend())
        return; // another program's, or one this process did not post
    const QVariantMap payload = *it;
    m_payloads.erase(it);
    Q_EMIT activated(payload);
}

void DesktopNotifications::onNotificationClosed(uint id, uint)
{
    m_payloads.remove(id);
}

} // namespace marovelle
