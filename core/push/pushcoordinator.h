#pragma once

#include "pushtokensource.h"

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace marovelle {

// The notification centre's answer to "may this app show notifications?", with the platform's raw values.
enum class PushAuthorization { NotDetermined = 0, Denied = 1, Authorized = 2, Provisional = 3, Ephemeral = 4 };

// One notification to show: its texts and the payload that comes back when the user opens it.
struct PushNotification {
    QString title;
    QString body;
    QVariantMap payload;
    bool operator==(const PushNotification&) const = default;
};

// A notification the user opened: the conversation, internal chat or call it names, and its workspace (absent
// when the notification carries none).
struct PushOpen {
    QString id;
    std::optional<QString> workspaceId;
    bool operator==(const PushOpen&) const = default;
};

// What the session needs of the process's push coordinator: the device token, the notification centre's
// permission state, registration with the platform and the handlers it calls. The push feature implements
// this over desktop notifications; until then nothing delivers a device token on this platform.
//
// Handlers are called on the GUI thread. An open that arrives while no handler of its kind is set waits in a
// one-slot buffer of that kind (a later open replaces it); setting the handler hands it over at once.
class PushCoordinator : public PushTokenSource {
public:
    using TokenHandler = std::function<void(const QString& token)>;
    using ForegroundHandler = std::function<void()>;
    using OpenHandler = std::function<void(const PushOpen& open)>;

    // Called each time the platform delivers a device token (lower-case hex), after deviceToken() changed.
    virtual void setTokenHandler(TokenHandler handler) = 0;
    // Called for every notification that arrives while the app is in the foreground.
    virtual void setForegroundPushHandler(ForegroundHandler handler) = 0;
    virtual void setOpenConversationHandler(OpenHandler handler) = 0;
    virtual void setOpenCallHandler(OpenHandler handler) = 0;
    virtual void setOpenInternalChatHandler(OpenHandler handler) = 0;

    virtual QCoro::Task<PushAuthorization> authorizationStatus() = 0;
    // True while the user's choice to postpone the push primer is in force.
    virtual bool primerSnoozed() const = 0;
    // Asks the platform for a device token; it arrives later through the token handler.
    virtual void registerForRemoteNotifications() = 0;
    // A notification arrived: the foreground handler runs, and the platform shows it unless it belongs to
    // the conversation on screen. Remote pushes come this way, and so does what the app learns by itself.
    virtual void notificationArrived(const PushNotification& notification) = 0;
    // What the app learns by itself while its window is out of use (minimised): shown as a push that
    // reaches an app in the background, whatever chat the window holds, and no foreground handler runs.
    virtual void notificationArrivedOutOfSight(const PushNotification& notification) = 0;
};

} // namespace marovelle
