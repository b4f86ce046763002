#pragma once

#include "chat/chatlistcontroller.h"
#include "internalchat/internalchatfiltermodel.h"
#include "internalchat/internalchatlistviewmodel.h"
#include "internalchat/internalchatsummary.h"
#include "foundation/loadstate.h"

#include <QHash>

namespace marovelle {

// The logic of the "Nội bộ" list screen for one workspace, which the screen binds to, on the kit's
// ChatListController (the open chats and the one a notification asks for, after a reload of the list): the
// rows that pass the search, the people picker's mode and its submission, and the rows each open chat was
// opened with. The list model is the main view's; this controller runs no list loop. The shell makes a new
// screen, and so a new controller, per workspace.
// (The base is named with its namespace: the QML type registrar finds it by that name.)
class InternalChatsController : public marovelle::ChatListController {
    Q_OBJECT
    // The main view hands its list as a plain object; the screen reads it typed.
    Q_PROPERTY(QObject* list READ listObject WRITE setListObject NOTIFY listChanged)
    Q_PROPERTY(marovelle::InternalChatListViewModel* listModel READ list NOTIFY listChanged)
    Q_PROPERTY(marovelle::InternalChatFilterModel* chats READ chats CONSTANT)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(QString picker READ picker WRITE setPicker NOTIFY pickerChanged)

public:
    explicit InternalChatsController(QObject* parent = nullptr);
    InternalChatsController(MainViewServices services, QObject* parent = nullptr);
    ~InternalChatsController() override;

    void setServices(MainViewServices services);

    InternalChatListViewModel* list() const;
    void setList(InternalChatListViewModel* list);
    QObject* listObject() const;
    void setListObject(QObject* list);
    InternalChatFilterModel* chats() { return &m_filtered; }
    QString search() const { return m_filtered.search(); }
    void setSearch(const QString& search) { m_filtered.setSearch(search); }

    // The row a chat screen of this id was opened with (the selection or an entry of the stack, the copy
    // taken at the opening), else the list's row.
    std::optional<InternalChatSummary> openedChat(const QString& chatId) const;

    // "", "group" or "direct".
    QString picker() const { return m_picker; }
    void setPicker(const QString& mode);

    // A tapped row: beside the list when wide (the same row again keeps its screen), pushed when compact.
    Q_INVOKABLE void tap(const QString& chatId);
    // A chat from the picker or a notification: beside the list when wide, else the only chat on the stack.
    void open(const InternalChatSummary& chat);
    // A chat screen closed itself (its member left the group): popped from the stack, or the detail pane
    // goes back to the placeholder.
    Q_INVOKABLE void closeChat(const QString& chatId);
    // Pull-to-refresh.
    Q_INVOKABLE void reload();
    // The chat the people picker made or found: its row of the reloaded list, else one that holds only its
    // id, opened as open() does. "" opens nothing.
    Q_INVOKABLE void openChat(const QString& chatId);

Q_SIGNALS:
    void listChanged();
    void searchChanged();
    void pickerChanged();

private:
    bool ready() const override { return bool(m_list); }
    QCoro::Task<bool> showPending(QString id) override;
    std::optional<InternalChatSummary> listRow(const QString& chatId) const;

    QPointer<InternalChatListViewModel> m_list;
    InternalChatFilterModel m_filtered;
    QHash<QString, InternalChatSummary> m_opened; // the copy each open chat was opened with, by id
    QString m_picker;

    LoadState m_opening; // ends an opening once the screen is gone
};

} // namespace marovelle
