#pragma once

#include "foundation/keyedtask.h"
#include "ui/screencontroller.h"

#include <QPointer>
#include <QStringList>

#include <optional>

namespace marovelle {

class PushRouter;
class WorkspaceContext;

// The base of a chat list screen's controller in either chat: the chat open beside the list (wide) or the
// stack of pushed chats (compact), by id, and the opening of the chat a tapped notification asks for, once
// the screen is ready and a workspace is chosen: fetched, shown alone, and the notification taken unless a
// newer one came meanwhile. What a chat row is and how the chat is fetched are the chat's (its adapter's hooks),
// which notification the screen follows a value it gives; an adapter keeps the rows it opened.
// (The base is named with its namespace: the QML type registrar finds it by that name.)
class ChatListController : public marovelle::ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged)
    Q_PROPERTY(bool regular READ regular WRITE setRegular NOTIFY regularChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectedChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedChanged)
    Q_PROPERTY(QStringList path READ path NOTIFY pathChanged)

public:
    ~ChatListController() override;

    WorkspaceContext* session() const;
    void setSession(WorkspaceContext* session);
    QObject* sessionObject() const;
    void setSessionObject(QObject* session);
    bool regular() const { return m_regular; }
    // The size class: a screen with a loop starts it again.
    void setRegular(bool regular);
    QString selectedId() const { return m_selected.value_or(QString()); }
    bool hasSelection() const { return m_selected.has_value(); }
    const QStringList& path() const { return m_path; }

    // Back navigation on the stack: keeps the first `depth` chats.
    Q_INVOKABLE void popTo(int depth);

Q_SIGNALS:
    void sessionChanged();
    void regularChanged();
    void selectedChanged();
    void pathChanged();

protected:
    // The notification the screen follows: its pending id in the push router, its setter and its change.
    struct Pending {
        const std::optional<QString>& (PushRouter::*id)() const;
        void (PushRouter::*set)(std::optional<QString>);
        void (PushRouter::*changed)();
    };

    // `reopensSelected`: selecting the chat already beside the list signals again, which makes its screen anew
    // (the inbox's way); otherwise the screen stays.
    ChatListController(bool reopensSelected, Pending pending, QObject* parent);

    // A tapped row: beside the list when wide, pushed on the stack when compact.
    void push(const QString& id);
    // Beside the list when wide, else the only chat on the stack.
    void showOnly(const QString& id);
    // The chat goes from the stack and from beside the list.
    void remove(const QString& id);
    bool isOpen(const QString& id) const { return m_selected == id || m_path.contains(id); }

    // Starts, restarts or stops the opening for the notification now pending.
    void evaluateOpen();
    // Ends the opening: an adapter calls it first as it goes, before its own members do.
    void leave() { m_open.cancel(); }

    // Whether the screen has what an opening needs (its list).
    virtual bool ready() const = 0;
    // Fetches the chat and shows it (a failure is reported, not shown); false when cancelled, which leaves the
    // notification pending.
    virtual QCoro::Task<bool> showPending(QString id) = 0;
    // The session changed (before the opening is evaluated): the adapter follows its own signals.
    virtual void sessionSet() {}
    void restartLoop() override {}

private:
    struct OpenKey {
        std::optional<QString> pending;
        std::optional<QString> workspace;
        bool operator==(const OpenKey&) const = default;
    };

    void select(const QString& id);
    std::optional<QString> pendingId() const;
    QCoro::Task<> openFromNotification(QString pending);

    const bool m_reopensSelected;
    const Pending m_pending;
    QPointer<WorkspaceContext> m_session;
    bool m_regular = true;
    std::optional<QString> m_selected;
    QStringList m_path;
    KeyedTask<OpenKey> m_open;
};

} // namespace marovelle
