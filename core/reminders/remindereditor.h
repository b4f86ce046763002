#pragma once

#include "foundation/loadstate.h"
#include "reminderdraft.h"
#include "reminderrepeatform.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>

#include <functional>

#include <optional>

namespace marovelle {

class InternalRemindersViewModel;

// What the reminder editor decides without a screen: the form's state taken from the reminder once per
// opening, the repeat presets read from and written back to a rule, the default time of a new reminder, and
// the save that keeps the form open with its text on a failure.
struct ReminderEditorState {
    struct Preset {
        QString key;
        QString label;
    };
    // In display order; "custom" last.
    static const QList<Preset>& presets();
    // "day" → "ngày" …; the key itself for a unit without a word.
    static QString unitName(const QString& unit);

    ReminderDraft draft;
    QString preset = QStringLiteral("none");
    QString customUnit = QStringLiteral("day");
    qint64 interval = 1;
    QSet<int> weekdays; // 0 = Sunday … 6 = Saturday
    bool hasEnd = false;
    QDateTime endDate; // offered when the end date is switched on

    // A new reminder (no `reminder`) at the default time, or the reminder to edit with its preset recognised.
    static ReminderEditorState open(const std::optional<InternalReminder>& reminder, const QDateTime& now,
                                    const QTimeZone& zone = QTimeZone::systemTimeZone());
    // One hour from now, moved forward to the next full hour unless it already is on one.
    static QDateTime defaultTime(const QDateTime& now, const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The draft as it is saved: the rule from the preset and the end date only for a repeating rule.
    ReminderDraft draftToSave(const QTimeZone& zone = QTimeZone::systemTimeZone()) const;
};

// One opening of the reminder editor: its state, taken from the reminder once, and the save that keeps the
// form open with the text of a refusal (which then leaves the model). Every opening makes a new one. The
// properties are the form's controls; nothing reaches the service before a save.
class ReminderEditor : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isNew READ isNew CONSTANT)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY formChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY formChanged)
    Q_PROPERTY(QDateTime remindAt READ remindAt WRITE setRemindAt NOTIFY formChanged)
    Q_PROPERTY(bool reminderEnabled READ reminderEnabled WRITE setReminderEnabled NOTIFY formChanged)
    // The repeat rule and the end day, with their choices.
    Q_PROPERTY(marovelle::ReminderRepeatForm* repeat READ repeat CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)

public:
    using Launch = std::function<void(std::function<QCoro::Task<>()>)>;

    ReminderEditor(InternalRemindersViewModel* model, std::optional<InternalReminder> reminder, const QDateTime& now,
                   QTimeZone zone = QTimeZone::systemTimeZone(), QObject* parent = nullptr);

    ReminderEditorState& state() { return m_state; }
    bool isNew() const { return !m_id; }
    // Where a save started from the screen runs (the session, so that it ends even when the editor closes).
    void setLauncher(Launch launch) { m_launch = std::move(launch); }

    const QString& title() const { return m_state.draft.title; }
    void setTitle(const QString& title);
    const QString& description() const { return m_state.draft.description; }
    void setDescription(const QString& description);
    const QDateTime& remindAt() const { return m_state.draft.remindAt; }
    void setRemindAt(const QDateTime& at);
    bool reminderEnabled() const { return m_state.draft.enabled; }
    void setReminderEnabled(bool enabled);
    ReminderRepeatForm* repeat() { return &m_repeat; }
    bool saving() const { return m_work.isBusy(); }
    // The last failed save, until the next one.
    const std::optional<QString>& error() const { return m_work.error(); }
    QString errorText() const { return m_work.errorText(); }
    bool hasError() const { return m_work.hasError(); }
    // True when the editor may close.
    QCoro::Task<bool> save();
    // "Lưu": the save runs through the launcher; `saved` asks the screen to close the editor.
    Q_INVOKABLE void startSave();

Q_SIGNALS:
    void formChanged();
    void savingChanged();
    void errorChanged();
    void saved();

private:
    template<typename T>
    void change(T& field, const T& value);

    QPointer<InternalRemindersViewModel> m_model;
    std::optional<QString> m_id;
    QTimeZone m_zone;
    ReminderEditorState m_state;
    ReminderRepeatForm m_repeat;
    Launch m_launch;
    LoadState m_work; // last: its work ends first, while the members it might touch still exist
};

} // namespace marovelle
