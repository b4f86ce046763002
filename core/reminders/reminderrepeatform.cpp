/*
 * Edits the repeat fields of an editor state held by reference, so that state must outlive the
 * form. The plain setters go through change(), which signals only a real difference, while
 * toggleWeekday() alters the set and signals by itself. A single signal serves every property that
 * can change, so one edit makes bindings reread them all, including the interval text and the
 * sorted weekdays derived from the state. The choice lists are static and never touch the state.
 */
#include "reminderrepeatform.h"

#include "remindereditor.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

ReminderRepeatForm::ReminderRepeatForm(ReminderEditorState& state, QObject* parent) : QObject(parent), m_state(state)
{
}

template <typename T> void ReminderRepeatForm::change(T& field, const T& value)
{
    // Stopping on an equal value keeps a two-way binding from signalling back and forth without
    // end.
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

const QString& ReminderRepeatForm::preset() const
{
    return m_state.preset;
}

const QString& ReminderRepeatForm::customUnit() const
{
    return m_state.customUnit;
}

int ReminderRepeatForm::interval() const
{
    return int(m_state.interval);
}

bool ReminderRepeatForm::hasEnd() const
{
    return m_state.hasEnd;
}

const QDateTime& ReminderRepeatForm::endDate() const
{
    return m_state.endDate;
}

void ReminderRepeatForm::setPreset(const QString& preset)
{
    change(m_state.preset, preset);
}

void ReminderRepeatForm::setCustomUnit(const QString& unit)
{
    change(m_state.customUnit, unit);
}

void ReminderRepeatForm::setInterval(int interval)
{
    // change() deduces one type from both arguments, so the int has to be widened to match the
    // state's field.
    change(m_state.interval, qint64(interval));
}

QString ReminderRepeatForm::intervalText() const
{
    // A unit without a word of its own reads as a day, as the stepper's label has nothing better to say.
    QString word = ReminderEditorState::unitName(m_state.customUnit);
    // Getting the key itself back is taken to mean that unitName() has no word for it.
    if (word == m_state.customUnit)
        word = ReminderEditorState::unitName(u"day"_s);
    return u"Mỗi %1 %2"_s.arg(m_state.interval).arg(word);
}

QList<int> ReminderRepeatForm::weekdayList() const
{
    QList<int> days(m_state.weekdays.cbegin(), m_state.weekdays.cend());
    // A set has no order of its own: days chosen as 5, 0, 3 come out as 0, 3, 5, with Sunday
    // first.
    std::sort(days.begin(), days.end());
    return days;
}

QVariantList ReminderRepeatForm::weekdayValues() const
{
    QVariantList days;
    for (int day : weekdayList())
        days.append(day);
    return days;
}

void ReminderRepeatForm::setHasEnd(bool hasEnd)
{
    change(m_state.hasEnd, hasEnd);
}

void ReminderRepeatForm::setEndDate(const QDateTime& date)
{
    // An invalid date is dropped without a signal, and the former end day stays.
    if (date.isValid())
        change(m_state.endDate, date);
}

void ReminderRepeatForm::toggleWeekday(int day)
{
    if (day < 0 || day > 6)
        return;
    // remove() tells whether the day was there, so one call both tests and takes out. From {1, 3},
    // toggling 3 leaves {1}, and toggling it again restores {1, 3}. Either way the set has
    // changed, hence the unconditional signal.
    if (!m_state.weekdays.remove(day))
        m_state.weekdays.insert(day);
    Q_EMIT changed();
}

QVariantList ReminderRepeatForm::presetChoices()
{
    QVariantList choices;
    for (const auto& preset : ReminderEditorState::presets())
        choices.append(QVariant::fromValue(RepeatChoice{preset.key, preset.label}));
    return choices;
}

QVariantList ReminderRepeatForm::unitChoices()
{
    QVariantList choices;
    for (const QString& unit : {u"day"_s, u"week"_s, u"month"_s, u"year"_s})
        choices.append(QVariant::fromValue(RepeatChoice{unit, ReminderEditorState::unitName(unit)}));
    return choices;
}

QVariantList ReminderRepeatForm::weekButtons()
{
    // The order is that of display, not of the numbers: Sunday comes last but keeps the value 0,
    // so a button's position must not be used as its day.
    static const QList<std::pair<int, QString>> week{{1, u"T2"_s}, {2, u"T3"_s}, {3, u"T4"_s}, {4, u"T5"_s},
                                                     {5, u"T6"_s}, {6, u"T7"_s}, {0, u"CN"_s}};
    QVariantList buttons;
    for (const auto& [day, label] : week)
        buttons.append(QVariant::fromValue(WeekdayButton{day, label}));
    return buttons;
}

} // namespace marovelle
