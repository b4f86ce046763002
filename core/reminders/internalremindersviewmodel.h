#pragma once

#include "foundation/loadstate.h"
#include "foundation/worklauncher.h"
#include "internalreminderservice.h"
#include "reminderlistmodel.h"

#include <QObject>
#include <QTimeZone>

#include <memory>
#include <optional>

namespace marovelle {

class Clock;

// The reminders of one internal chat for the reminders sheet and the editor: the list with its user cards,
// who may change which reminder, the check of a draft, and creating, updating, switching and deleting. Made
// afresh each time the sheet opens; nothing is cached. Every failure of a load or a change is reported once and
// shows in errorMessage; a change cut short by a cancellation (the model going away) says nothing.
class InternalRemindersViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(marovelle::ReminderListModel* items READ itemModel CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(QString myId READ myId CONSTANT)
    Q_PROPERTY(bool isGroupAdmin READ isGroupAdmin CONSTANT)

public:
    static constexpr int maxTitleLength = 120;
    static constexpr int maxDescriptionLength = 1000;
    static constexpr qint64 maxInterval = 365;

    InternalRemindersViewModel(QString chatId, std::shared_ptr<InternalReminderService> service, QString myId,
                               bool isGroupAdmin, QObject* parent = nullptr);
    ~InternalRemindersViewModel() override;

    // The clock of "now" and the zone of calendar days (the system's unless set).
    void setClock(Clock& clock) { m_clock = &clock; }
    void setTimeZone(QTimeZone zone) { m_zone = std::move(zone); }
    void setLauncher(WorkLauncher launcher) { m_launch = std::move(launcher); }

    const QList<InternalReminder>& items() const { return m_items.rows(); }
    ReminderListModel* itemModel() { return &m_items; }
    const QMap<QString, ChatUser>& users() const { return m_users; }
    bool isLoading() const { return m_load.isBusy(); }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    bool hasError() const { return m_load.hasError(); }
    LoadState& loadState() { return m_load; }
    const QString& myId() const { return m_myId; }
    bool isGroupAdmin() const { return m_isGroupAdmin; }

    // One's own reminders, or every reminder for an admin of the chat.
    bool canManage(const InternalReminder& reminder) const;
    // "bạn" for one's own, else the creator's card, else "Người dùng đã xóa".
    QString creatorName(const InternalReminder& reminder) const;
    Q_INVOKABLE bool canManage(const QString& reminderId) const;
    Q_INVOKABLE QString creatorName(const QString& reminderId) const;

    // The first problem of a draft as the member should read it, or none when it may be sent.
    static std::optional<QString> validate(const ReminderDraft& draft, const QDateTime& now,
                                           const QTimeZone& zone = QTimeZone::systemTimeZone());

    QCoro::Task<> load();
    // True when the service took it; a refused check sends nothing.
    QCoro::Task<bool> save(ReminderDraft draft, std::optional<QString> id);
    QCoro::Task<> setEnabled(InternalReminder reminder, bool enabled);
    QCoro::Task<> remove(InternalReminder reminder);

    // What the sheet calls: the load ends with the model, changes run through the launcher.
    Q_INVOKABLE void startLoad();
    Q_INVOKABLE void startSetEnabled(const QString& reminderId, bool enabled);
    Q_INVOKABLE void startDelete(const QString& reminderId);
    Q_INVOKABLE void dismissError() { m_load.clearError(); }

Q_SIGNALS:
    void isLoadingChanged();
    void errorMessageChanged();
    void usersChanged();

private:
    std::optional<InternalReminder> find(const QString& id) const;

    QString m_chatId;
    std::shared_ptr<InternalReminderService> m_service;
    QString m_myId;
    bool m_isGroupAdmin = false;
    Clock* m_clock = nullptr;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    WorkLauncher m_launch;
    ReminderListModel m_items;
    QMap<QString, ChatUser> m_users;
    LoadState m_load; // last: its work ends first, while the members it might touch still exist
};

} // namespace marovelle
