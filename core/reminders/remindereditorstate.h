#pragma once

#include "reminderdraft.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>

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
    bool saving = false;
    std::optional<QString> error; // the last failed save, until the next one

    // A new reminder (no `reminder`) at the default time, or the reminder to edit with its preset recognised.
    static ReminderEditorState open(const std::optional<InternalReminder>& reminder, const QDateTime& now,
                                    const QTimeZone& zone = QTimeZone::systemTimeZone());
    // One hour from now, moved forward to the next full hour unless it already is on one.
    static QDateTime defaultTime(const QDateTime& now, const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The draft as it is saved: the rule from the preset and the end date only for a repeating rule.
    ReminderDraft draftToSave(const QTimeZone& zone = QTimeZone::systemTimeZone()) const;
};

// One opening of the reminder editor: its state, taken from the reminder once, and the save that keeps the
// form open with the text of a refusal (which then leaves the model). Every opening makes a new one.
class ReminderEditor : public QObject {
    Q_OBJECT

public:
    ReminderEditor(InternalRemindersViewModel* model, std::optional<InternalReminder> reminder, const QDateTime& now,
                   QTimeZone zone = QTimeZone::systemTimeZone(), QObject* parent = nullptr);

    ReminderEditorState& state() { return m_state; }
    bool isNew() const { return !m_id; }

    // True when the editor may close.
    QCoro::Task<bool> save();

private:
    QPointer<InternalRemindersViewModel> m_model;
    std::optional<QString> m_id;
    QTimeZone m_zone;
    ReminderEditorState m_state;
};

} // namespace marovelle
