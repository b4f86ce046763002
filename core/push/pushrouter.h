#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace marovelle {

class PushCoordinator;
struct PushNotification;
struct PushOpen;

// Where notifications lead: the handlers installed on the push coordinator, the opens the screens act on
// (a conversation, internal chat or call id, and the workspace it belongs to), the inbox refresh tick that
// a notification in the foreground moves, and the push primer. The session owns one and wires its hooks;
// QML reads it as Session.pushRouter. Without a coordinator it only holds what the screens set.
class PushRouter : public QObject {
    Q_OBJECT
    Q_PROPERTY(int inboxRefreshTick READ inboxRefreshTick NOTIFY inboxRefreshTickChanged)
    Q_PROPERTY(bool showPushPrimer READ showPushPrimer WRITE setShowPushPrimer NOTIFY showPushPrimerChanged)
    // What an opened notification asks the screens to open; empty when nothing. The screen that opens it
    // sets it back to empty.
    Q_PROPERTY(QString pendingConversationId READ pendingConversationIdText WRITE setPendingConversationIdText
                   NOTIFY pendingConversationIdChanged)
    Q_PROPERTY(QString pendingInternalChatId READ pendingInternalChatIdText WRITE setPendingInternalChatIdText
                   NOTIFY pendingInternalChatIdChanged)
    Q_PROPERTY(QString pendingCallId READ pendingCallIdText WRITE setPendingCallIdText NOTIFY pendingCallIdChanged)

public:
    // What the owner does for the router; called on the GUI thread while installed.
    struct Hooks {
        std::function<void(const QString& token)> tokenArrived; // register it at the service
        std::function<void()> opened; // an open arrived: select pendingWorkspaceId() when it is one of ours
    };

    explicit PushRouter(PushCoordinator* coordinator, QObject* parent = nullptr);

    // Sets the coordinator's handlers. Opens buffered during a cold start arrive at once.
    void install(Hooks hooks);
    // Opens that arrive afterwards wait in the coordinator again.
    void uninstall();
    // Push permission and registration with the platform: shows the primer while the user has not decided
    // (and has not postponed it), otherwise asks for a token when allowed. Returns the device token the
    // platform has already delivered, if any, for registration at the service; nothing once `current` no
    // longer holds (it is asked after every wait).
    QCoro::Task<std::optional<QString>> setUp(std::function<bool()> current);

    // The push coordinator the router works with; null when the program has none.
    PushCoordinator* coordinator() const { return m_coordinator; }
    int inboxRefreshTick() const { return m_inboxRefreshTick; }
    bool showPushPrimer() const { return m_showPushPrimer; }
    void setShowPushPrimer(bool show);
    const std::optional<QString>& pendingConversationId() const { return m_pendingConversationId; }
    const std::optional<QString>& pendingInternalChatId() const { return m_pendingInternalChatId; }
    const std::optional<QString>& pendingCallId() const { return m_pendingCallId; }
    // The workspace of the last open; none when it named none or was applied.
    const std::optional<QString>& pendingWorkspaceId() const { return m_pendingWorkspaceId; }
    void clearPendingWorkspace() { m_pendingWorkspaceId.reset(); }
    void setPendingConversationId(std::optional<QString> id);
    void setPendingInternalChatId(std::optional<QString> id);
    void setPendingCallId(std::optional<QString> id);
    // A notification the app made itself (this platform has no remote push: the realtime gateway's
    // announcements stand in for it), presented and later opened exactly as a push of its kind would be:
    // as one in the foreground, or, while the window is out of sight, as one in the background.
    void present(const PushNotification& notification);
    // Set by the main view while its window is out of use (minimised).
    void setOutOfSight(bool outOfSight) { m_outOfSight = outOfSight; }
    // A conversation opened from inside the app: in the current workspace, whatever an earlier
    // notification asked.
    Q_INVOKABLE void openConversation(const QString& conversationId);

    QString pendingConversationIdText() const { return m_pendingConversationId.value_or(QString()); }
    QString pendingInternalChatIdText() const { return m_pendingInternalChatId.value_or(QString()); }
    QString pendingCallIdText() const { return m_pendingCallId.value_or(QString()); }
    void setPendingConversationIdText(const QString& id);
    void setPendingInternalChatIdText(const QString& id);
    void setPendingCallIdText(const QString& id);

Q_SIGNALS:
    void inboxRefreshTickChanged();
    void showPushPrimerChanged();
    void pendingConversationIdChanged();
    void pendingInternalChatIdChanged();
    void pendingCallIdChanged();
    // The user opened a notification (after its pending id was set): the window comes to the front.
    void notificationOpened();

private:
    void onOpen(std::optional<QString> PushRouter::*pending, void (PushRouter::*changed)(), const PushOpen& open);

    PushCoordinator* m_coordinator;
    Hooks m_hooks;
    int m_inboxRefreshTick = 0;
    bool m_showPushPrimer = false;
    bool m_outOfSight = false;
    std::optional<QString> m_pendingWorkspaceId;
    std::optional<QString> m_pendingConversationId;
    std::optional<QString> m_pendingInternalChatId;
    std::optional<QString> m_pendingCallId;
};

} // namespace marovelle
