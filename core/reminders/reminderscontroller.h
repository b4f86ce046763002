#pragma once

#include "foundation/cancellation.h"
#include "reminders/internalremindersviewmodel.h"
#include "reminders/remindereditor.h"
#include "workspace/workspacecontext.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace marovelle {

// What the reminders sheet keeps: a new view model for each opening, made from the chat's id, the user's id
// and whether the user is an admin of the chat at that moment; the load of the opening, which ends when the
// sheet closes; pull to refresh; and a fresh editor for each opening of the editor. The changes the user
// starts (a switch, a deletion, a save) run in the session and end even when the sheet closes.
class RemindersController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged)
    Q_PROPERTY(marovelle::InternalRemindersViewModel* model READ model NOTIFY modelChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    explicit RemindersController(QObject* parent = nullptr);
    ~RemindersController() override;

    QObject* sessionObject() const;
    // The session as the workspace context its work runs in.
    void setSessionObject(QObject* session);
    InternalRemindersViewModel* model() const { return m_model.get(); }
    bool refreshing() const { return m_refreshing; }

    // The sheet opens: a new view model for the chat, and its first load.
    Q_INVOKABLE void open(const QString& chatId, const QString& myId, bool isGroupAdmin);
    // The sheet closed: a load still running stops (the model stays until the next opening).
    Q_INVOKABLE void close();
    // Pull to refresh: `refreshing` until the load has ended.
    Q_INVOKABLE void refresh();
    // A fresh editor: an empty id writes a new reminder; null for a reminder no longer listed or one the
    // user may not change.
    Q_INVOKABLE marovelle::ReminderEditor* newEditor(const QString& reminderId);
    // Owns an item the sheet's rows make without an owner (their swipe actions), so that it goes with the
    // screen at the latest.
    Q_INVOKABLE void keep(QObject* item);

Q_SIGNALS:
    void sessionChanged();
    void modelChanged();
    void refreshingChanged();

private:
    WorkLauncher launcher() const;
    void setRefreshing(bool refreshing);

    QPointer<WorkspaceContext> m_session;
    std::unique_ptr<InternalRemindersViewModel> m_model;
    bool m_refreshing = false;
    std::unique_ptr<CancelScope> m_scope = std::make_unique<CancelScope>();
};

} // namespace marovelle
