#pragma once

#include "foundation/cancellation.h"
#include "pushcoordinator.h"

#include <QByteArray>
#include <QObject>
#include <QVariantMap>

#include <array>
#include <chrono>

class QSettings;

namespace marovelle {

class Clock;
class PushPlatform;

// The process's push coordinator over a PushPlatform: the device token as lower-case hex, the conversation
// on screen (whose notifications stay quiet while the app is in front), the session's handlers with a
// one-slot buffer per kind of open, the permission and registration steps of the primer and the
// notifications screen, and the primer's postponement ("pushPrimerSnoozedUntil", a date, in the
// preferences). The platform's entries are notificationArrived() (in front), notificationArrivedOutOfSight()
// (the window out of use: shown as is) and the platform's activated signal (opened).
//
// Payload values that are not text count as absent. It lives on the GUI thread for the whole process.
class PlatformPushCoordinator final : public QObject, public PushCoordinator {
    Q_OBJECT
    // The conversation whose chat is on screen; empty when none. The chat screen sets it when its content
    // shows and clears it when it leaves, only if it still holds its own id.
    Q_PROPERTY(QString visibleConversationId READ visibleConversationIdText WRITE setVisibleConversationIdText
                   NOTIFY visibleConversationIdChanged)

public:
    enum PresentationOption { Banner = 0x1, Sound = 0x2, Badge = 0x4 };
    Q_DECLARE_FLAGS(PresentationOptions, PresentationOption)

    static constexpr std::chrono::seconds primerSnoozeDuration{604'800};
    static QString primerSnoozeKey() { return QStringLiteral("pushPrimerSnoozedUntil"); }

    PlatformPushCoordinator(PushPlatform& platform, QSettings& preferences, Clock& clock, QObject* parent = nullptr);
    ~PlatformPushCoordinator() override;

    // "%02x" per byte, joined.
    static QString tokenText(const QByteArray& token);

    std::optional<QString> deviceToken() const override { return m_deviceToken; }
    void setTokenHandler(TokenHandler handler) override { m_onToken = std::move(handler); }
    void setForegroundPushHandler(ForegroundHandler handler) override { m_onForeground = std::move(handler); }
    void setOpenConversationHandler(OpenHandler handler) override { install(Conversation, std::move(handler)); }
    void setOpenCallHandler(OpenHandler handler) override { install(Call, std::move(handler)); }
    void setOpenInternalChatHandler(OpenHandler handler) override { install(InternalChat, std::move(handler)); }
    QCoro::Task<PushAuthorization> authorizationStatus() override;
    bool primerSnoozed() const override;
    // Why the platform cannot show notifications, as last found out by authorizationStatus(); empty when
    // nothing is known against them.
    QString unavailableReason() const;
    void registerForRemoteNotifications() override;

    // Registers with the platform when the status is authorized or provisional.
    QCoro::Task<> registerIfAuthorized();
    // Asks for permission only while the user has not decided (ignoring the answer and any failure), then
    // registers when allowed.
    QCoro::Task<> requestPermissionAndRegister();
    // The same as work of the coordinator's own, which outlives the screen that asked for it.
    Q_INVOKABLE void startPermissionRequest();
    // Notifications turned off and on in the app, where the platform has no settings for them.
    bool canTurnOff() const;
    bool turnedOff() const;
    void turnOff();
    // Asks for permission whatever was decided before (turning notifications on again), then registers
    // when allowed.
    QCoro::Task<> turnOnAndRegister();
    // Postpones the primer for 7 days from now.
    Q_INVOKABLE void snoozePrimer();

    void tokenReceived(const QByteArray& token);
    // A notification arrived while the app is in front: the foreground handler runs for every one; the
    // answer is how to show it (nothing for the conversation on screen).
    PresentationOptions willPresent(const QVariantMap& payload);
    // willPresent, then the platform shows it unless the answer was nothing.
    void notificationArrived(const PushNotification& notification) override;
    // The platform shows it; no foreground handler, no chat on screen to keep quiet.
    void notificationArrivedOutOfSight(const PushNotification& notification) override;
    // The user opened a notification: one open of the first kind its payload names (call, internal chat,
    // conversation), to its handler or into its buffer.
    void opened(const QVariantMap& payload);

    const std::optional<QString>& visibleConversationId() const { return m_visibleConversationId; }
    void setVisibleConversationId(std::optional<QString> id);
    QString visibleConversationIdText() const { return m_visibleConversationId.value_or(QString()); }
    void setVisibleConversationIdText(const QString& id);

Q_SIGNALS:
    void visibleConversationIdChanged();

private:
    enum Kind { Conversation, Call, InternalChat, KindCount };
    void install(Kind kind, OpenHandler handler);
    void route(Kind kind, const QString& id, const QVariantMap& payload);

    PushPlatform& m_platform;
    QSettings& m_preferences;
    Clock& m_clock;
    CancelScope m_scope;
    std::optional<QString> m_deviceToken;
    std::optional<QString> m_visibleConversationId;
    TokenHandler m_onToken;
    ForegroundHandler m_onForeground;
    std::array<OpenHandler, KindCount> m_onOpen;
    std::array<std::optional<PushOpen>, KindCount> m_buffered;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(PlatformPushCoordinator::PresentationOptions)

} // namespace marovelle
