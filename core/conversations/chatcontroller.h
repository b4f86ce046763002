#pragma once

#include "chat/chatscreencontroller.h"
#include "conversations/customerrows.h"

namespace marovelle {

class ChatViewModel;
class ConversationState;
class InboxViewModel;
class PlatformPushCoordinator;

// The logic of one open customer chat that the chat screen binds to, on the kit's ChatScreenController (the
// loop on conversation events). It makes the conversation's ChatViewModel (over the session's API client and
// the list cache "chat-<id>"), its ConversationState beside it (told when the chat was read) and the rows the
// list shows. While it exists and its screen is shown (not in a
// tab behind another) it marks its conversation as the one on screen for the push coordinator; it copies the
// unread count and status of each loop refresh back into the inbox row, and the status and newest stored
// message whenever they change; it refreshes once per foreground notification and asks for the capability
// flags while they are unknown. When it goes, it clears the visible conversation if still its own and zeroes
// the inbox row's unread count.
// (The base is named with its namespace: the QML type registrar finds it by that name.)
class ChatController : public marovelle::ChatScreenController {
    Q_OBJECT
    Q_MOC_INCLUDE("conversations/chatviewmodel.h")
    Q_MOC_INCLUDE("conversations/conversationstate.h")
    Q_MOC_INCLUDE("conversations/inboxviewmodel.h")
    Q_PROPERTY(marovelle::InboxViewModel* inbox READ inbox WRITE setInbox NOTIFY inboxChanged)
    Q_PROPERTY(marovelle::ChatViewModel* model READ model NOTIFY modelChanged)
    Q_PROPERTY(marovelle::ChatRowModel* rows READ rows CONSTANT)
    Q_PROPERTY(marovelle::ConversationState* conversation READ conversation NOTIFY modelChanged)
    Q_PROPERTY(bool canReply READ canReply NOTIFY permissionsChanged)
    Q_PROPERTY(bool canManageOrders READ canManageOrders NOTIFY permissionsChanged)
    // Whether the screen is on screen: a chat kept alive in a tab behind another one is not what the member
    // is reading (the unread badge counts it, its messages are told).
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)

public:
    explicit ChatController(QObject* parent = nullptr);
    ChatController(MainViewServices services, PlatformPushCoordinator* push, QObject* parent = nullptr);
    ~ChatController() override;

    // Meant for before the session is set (a controller that QML makes gets the engine's services this way).
    void setServices(MainViewServices services, PlatformPushCoordinator* push);

    InboxViewModel* inbox() const { return m_inbox.data(); }
    void setInbox(InboxViewModel* inbox);
    ChatViewModel* model() const;
    // The screen's clock, for what the composer stamps (a picked photo's file name).
    using ScreenController::clock;
    ChatRowModel* rows() { return &m_rows; }
    ConversationState* conversation() const { return m_conversation.get(); }
    bool canReply() const;
    bool canManageOrders() const;
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    // The whole text of a message onto the clipboard.
    Q_INVOKABLE void copyMessage(const QString& messageId);
    // One refresh, for a sheet of the chat that closed.
    Q_INVOKABLE void refreshOnce();

Q_SIGNALS:
    void inboxChanged();
    void permissionsChanged();
    void shownChanged();

private:
    std::shared_ptr<ChatModelBase> makeModel() override;
    void modelMade() override;
    void sessionSet() override;
    RealtimeTopic topic() const override { return RealtimeTopic::Conversations; }
    std::function<QCoro::Task<>()> turn() override;
    // The inbox row's last message follows the newest message the service holds, the member's own included.
    void copyNewestToInbox();
    // Marks the conversation as the one on screen while shown, and stops doing so (when still its own) while not.
    void markOnScreen();

    PlatformPushCoordinator* m_push = nullptr;
    QPointer<InboxViewModel> m_inbox;
    std::shared_ptr<ConversationState> m_conversation;
    CustomerRowModel m_rows;
    bool m_shown = true;
};

} // namespace marovelle
