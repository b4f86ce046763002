#pragma once

#include "chat/chatscreencontroller.h"
#include "foundation/loadstate.h"
#include "internalchatscontroller.h"
#include "internalchat/internalchatviewmodel.h"
#include "internalchat/internalmessagerowmodel.h"

#include <QUrl>

namespace marovelle {

// The logic of one open internal chat that its screen binds to, on the kit's ChatScreenController (the loop on
// internal-chat events). It makes the chat's InternalChatViewModel (from the row the list screen opened, the
// session's API client and the signed-in member's id) and the rows its list draws, and zeroes the chat's
// unread count in the list once per run of the loop, after its first load, and when the member leaves it. It
// also performs the jump to a replied-to message with its highlight, sends a chosen file, and closes the chat
// once its member left the group. Picked photos are the composer's (InternalComposerState).
// (The base is named with its namespace: the QML type registrar finds it by that name.)
class InternalChatController : public marovelle::ChatScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* list READ listObject WRITE setListObject NOTIFY listChanged)
    Q_PROPERTY(marovelle::InternalChatsController* opener READ opener WRITE setOpener NOTIFY openerChanged)
    Q_PROPERTY(marovelle::InternalChatViewModel* model READ model NOTIFY modelChanged)
    Q_PROPERTY(marovelle::InternalMessageRowModel* rows READ rows CONSTANT)
    Q_PROPERTY(QString flashId READ flashId NOTIFY flashIdChanged)

public:
    // How long a message jumped to stays highlighted.
    static constexpr std::chrono::milliseconds flashDuration{1600};
    static inline const QString jumpFailure = QStringLiteral("Tin gốc đã bị xóa hoặc nằm ngoài phần lịch sử bạn xem được");

    explicit InternalChatController(QObject* parent = nullptr);
    InternalChatController(MainViewServices services, QObject* parent = nullptr);
    ~InternalChatController() override;

    void setServices(MainViewServices services);

    void setList(InternalChatListViewModel* list);
    QObject* listObject() const;
    void setListObject(QObject* list);
    InternalChatsController* opener() const;
    void setOpener(InternalChatsController* opener);

    InternalChatViewModel* model() const;
    InternalMessageRowModel* rows() { return &m_rows; }
    QString flashId() const { return m_rows.flashIdText(); }

    // Loads older pages until the message is loaded (at most 15), asks the list to centre it and highlights
    // it for 1.6 s; a message out of reach becomes the model's error text.
    Q_INVOKABLE void jump(const QString& messageId);
    // A chosen file, sent as it is (its size checked before it is read).
    Q_INVOKABLE void sendPicked(const QUrl& file);
    // The member left the group: the screen closes and the list reloads.
    Q_INVOKABLE void left();

Q_SIGNALS:
    void listChanged();
    void openerChanged();
    void flashIdChanged();
    // The list should bring this row to its middle.
    void centreRequested(int row);
    void closeRequested();

private:
    std::shared_ptr<ChatModelBase> makeModel() override;
    void modelMade() override;
    void loaded() override;
    RealtimeTopic topic() const override { return RealtimeTopic::InternalChat; }
    void zeroUnread();
    QCoro::Task<> jumpTo(QString messageId);

    QPointer<InternalChatListViewModel> m_list;
    QPointer<InternalChatsController> m_opener;
    InternalMessageRowModel m_rows;
    LoadState m_jumps; // ends a jump once the screen is gone, though its model lives on
};

} // namespace marovelle
