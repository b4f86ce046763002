#pragma once

#include "repeatchoice.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QVariantList>

namespace marovelle {

struct ReminderEditorState;

// The repeat part of the reminder editor's form: a preset, or every N days, weeks, months or years (a weekly
// rule on chosen weekdays), and the end day of a repeating reminder, with the choices the form offers. Its own
// object so that the editor's form stays small; it edits the editor's state in place, and every change of it
// is a change of the editor's form.
class ReminderRepeatForm : public QObject {
    Q_OBJECT
    // A key of `presets`; a stored unit that is none of them stays as it is and selects no row.
    Q_PROPERTY(QString preset READ preset WRITE setPreset NOTIFY changed)
    Q_PROPERTY(QString customUnit READ customUnit WRITE setCustomUnit NOTIFY changed)
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY changed)
    // "Mỗi 2 tuần": the interval and the custom unit's word.
    Q_PROPERTY(QString intervalText READ intervalText NOTIFY changed)
    // The chosen weekdays of a custom weekly rule, 0 = Sunday … 6 = Saturday, ascending.
    Q_PROPERTY(QVariantList weekdays READ weekdayValues NOTIFY changed)
    Q_PROPERTY(bool hasEnd READ hasEnd WRITE setHasEnd NOTIFY changed)
    Q_PROPERTY(QDateTime endDate READ endDate WRITE setEndDate NOTIFY changed)
    // The choices: the presets in display order and the custom units (each a RepeatChoice), and the weekday
    // buttons from Monday to Sunday (each a WeekdayButton).
    Q_PROPERTY(QVariantList presets READ presetChoices CONSTANT)
    Q_PROPERTY(QVariantList units READ unitChoices CONSTANT)
    Q_PROPERTY(QVariantList weekButtons READ weekButtons CONSTANT)

public:
    explicit ReminderRepeatForm(ReminderEditorState& state, QObject* parent = nullptr);

    const QString& preset() const;
    void setPreset(const QString& preset);
    const QString& customUnit() const;
    void setCustomUnit(const QString& unit);
    int interval() const;
    void setInterval(int interval);
    QString intervalText() const;
    QList<int> weekdayList() const;
    QVariantList weekdayValues() const;
    bool hasEnd() const;
    void setHasEnd(bool hasEnd);
    const QDateTime& endDate() const;
    void setEndDate(const QDateTime& date);
    static QVariantList presetChoices();
    static QVariantList unitChoices();
    static QVariantList weekButtons();

    // A weekday button: takes the day out of the chosen ones, or adds it.
    Q_INVOKABLE void toggleWeekday(int day);

Q_SIGNALS:
    void changed();

private:
    template <typename T> void change(T& field, const T& value);

    ReminderEditorState& m_state;
};

} // namespace marovelle
