#pragma once

#include "internalchat/internalchatfiltermodel.h"
#include "internalchat/internalchatlistviewmodel.h"
#include "internalchat/internalchatsummary.h"
#include "foundation/cancellation.h"
#include "foundation/keyedtask.h"
#include "foundation/loadstate.h"
#include "ui/mainviewservices.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

namespace marovelle {

class WorkspaceContext;

// The logic of the "Nội bộ" list screen for one workspace, which the screen binds to: the rows that pass the
// search, the chat beside the list (wide) or the stack of pushed chats (compact), the people picker's mode and
// its submission, and the opening of the chat that a tapped notification asks for. The list model is the main
// view's; this controller runs no list loop. The shell makes a new screen, and so a new controller, per
// workspace.
class InternalChatsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged)
    // The main view hands its list as a plain object; the screen reads it typed.
    Q_PROPERTY(QObject* list READ listObject WRITE setListObject NOTIFY listChanged)
    Q_PROPERTY(marovelle::InternalChatListViewModel* listModel READ list NOTIFY listChanged)
    Q_PROPERTY(marovelle::InternalChatFilterModel* chats READ chats CONSTANT)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(bool regular READ regular WRITE setRegular NOTIFY regularChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectedChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedChanged)
    Q_PROPERTY(QStringList path READ pathIds NOTIFY pathChanged)
    Q_PROPERTY(QString picker READ picker WRITE setPicker NOTIFY pickerChanged)

public:
    explicit InternalChatsController(QObject* parent = nullptr);
    InternalChatsController(MainViewServices services, QObject* parent = nullptr);
    ~InternalChatsController() override;

    void setServices(MainViewServices services);

    WorkspaceContext* session() const;
    void setSession(WorkspaceContext* session);
    QObject* sessionObject() const;
    void setSessionObject(QObject* session);
    InternalChatListViewModel* list() const;
    void setList(InternalChatListViewModel* list);
    QObject* listObject() const;
    void setListObject(QObject* list);
    InternalChatFilterModel* chats() { return &m_filtered; }
    QString search() const { return m_filtered.search(); }
    void setSearch(const QString& search) { m_filtered.setSearch(search); }
    bool regular() const { return m_regular; }
    void setRegular(bool regular);

    const std::optional<InternalChatSummary>& selected() const { return m_selected; }
    QString selectedId() const { return m_selected ? m_selected->id : QString(); }
    bool hasSelection() const { return m_selected.has_value(); }
    const QList<InternalChatSummary>& path() const { return m_path; }
    QStringList pathIds() const;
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
    // Back navigation on the stack: keeps the first `depth` chats.
    Q_INVOKABLE void popTo(int depth);
    // A chat screen closed itself (its member left the group): popped from the stack, or the detail pane
    // goes back to the placeholder.
    Q_INVOKABLE void closeChat(const QString& chatId);
    // Pull-to-refresh.
    Q_INVOKABLE void reload();
    // The chat the people picker made or found: its row of the reloaded list, else one that holds only its
    // id, opened as open() does. "" opens nothing.
    Q_INVOKABLE void openChat(const QString& chatId);

Q_SIGNALS:
    void sessionChanged();
    void listChanged();
    void searchChanged();
    void regularChanged();
    void selectedChanged();
    void pathChanged();
    void pickerChanged();

private:
    struct OpenKey {
        std::optional<QString> pending;
        std::optional<QString> workspace;
        bool operator==(const OpenKey&) const = default;
    };

    void evaluateOpen();
    QCoro::Task<> openFromNotification(QString pending);
    std::optional<InternalChatSummary> listRow(const QString& chatId) const;

    MainViewServices m_services;
    QPointer<WorkspaceContext> m_session;
    QPointer<InternalChatListViewModel> m_list;
    InternalChatFilterModel m_filtered;
    bool m_regular = true;
    std::optional<InternalChatSummary> m_selected;
    QList<InternalChatSummary> m_path;
    QString m_picker;

    // Last: cancelled before anything they use goes away.
    CancelScope m_work;
    LoadState m_opening; // ends an opening once the screen is gone
    KeyedTask<OpenKey> m_open;
};

} // namespace marovelle
