#pragma once

#include "realtime/realtimeevent.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace marovelle {

class ChatService;
class InternalChatService;
class Session;

// Desktop notifications from the realtime gateway's announcements while the window is not in front. This
// platform has no remote push service, so the gateway is the only messenger: a new customer message or a
// new internal-chat message becomes the notification a push of that kind would be (its texts, its payload
// with the workspace), handed to the session's push router, which applies the same presentation rule and
// opens the same screen on a click. The announcements name at most a conversation, so what a notification
// shows is fetched: the conversation and its newest message; for the internal chat, the chat list, compared
// with the list as it stood when the window lost the focus (the newest message of a chat the member muted
// only when it mentions them).
//
// One announcement at a time, in order, in run(); nothing is fetched while the window is in front or the
// user has not allowed notifications. While a conversation, or the internal chat list, waits for its look,
// further announcements of it add nothing: the look finds the newest message anyway.
class AnnouncementNotifier {
public:
    AnnouncementNotifier(Session& session, QString workspaceId, bool internalChat);
    ~AnnouncementNotifier();

    // The window's focus. Losing it takes the internal chat list as it stands, so that only what comes
    // afterwards is told.
    void setWindowActive(bool active);
    void announce(const RealtimeEvent& event);
    // Works through the announcements until the calling work is cancelled.
    QCoro::Task<> run();

private:
    enum class Job { Baseline, InternalChat, CustomerMessage };
    struct Pending {
        Job job;
        QString conversationId;
    };
    struct Seen {
        std::optional<QDateTime> lastMessageAt;
        int mentions = 0;
    };

    void enqueue(Pending pending);
    QCoro::Task<bool> allowed();
    QCoro::Task<> customerMessage(QString conversationId);
    QCoro::Task<> internalChats(bool tell);

    Session& m_session;
    std::unique_ptr<ChatService> m_conversations;
    std::unique_ptr<InternalChatService> m_internalChats;
    QString m_workspaceId;
    bool m_internalChat = false;
    bool m_windowActive = true;
    QList<Pending> m_queue;
    QSet<QString> m_queuedConversations; // of the customer messages in the queue
    std::function<void()> m_wake;
    std::optional<QHash<QString, Seen>> m_seen; // by chat id; none until a list was read
};

} // namespace marovelle
