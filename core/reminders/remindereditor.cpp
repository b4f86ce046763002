/*
 * Turns a reminder into editable form state, turns that state back into a draft, and saves it
 * through the view model. open() fills m_state once; the setters and m_repeat report edits through
 * the single formChanged signal. save() takes a draft from the state with draftToSave() and runs
 * the model's save inside m_work, whose busy flag keeps a second save from starting. On failure
 * the model's text ends up in m_work and the form keeps its contents.
 */
#include "remindereditor.h"

#include "foundation/worklauncher.h"
#include "internalremindersviewmodel.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// In seconds, as addSecs() takes them: 2,592,000.
constexpr qint64 thirtyDays = 30 * 24 * 3600;

} // namespace

const QList<ReminderEditorState::Preset>& ReminderEditorState::presets()
{
    // The keys are more than row ids: open() stores a rule's unit as the preset, and draftToSave()
    // writes "day", "month" or "year" straight into the rule. Changing one here breaks both
    // directions.
    static const QList<Preset> all{{u"none"_s, u"Một lần"_s},   {u"day"_s, u"Hằng ngày"_s},
                                   {u"week"_s, u"Hằng tuần"_s}, {u"month"_s, u"Hằng tháng"_s},
                                   {u"year"_s, u"Hằng năm"_s},  {u"custom"_s, u"Tùy chỉnh"_s}};
    return all;
}

QString ReminderEditorState::unitName(const QString& unit)
{
    static const QHash<QString, QString> names{
        {u"day"_s, u"ngày"_s}, {u"week"_s, u"tuần"_s}, {u"month"_s, u"tháng"_s}, {u"year"_s, u"năm"_s}};
    return names.value(unit, unit);
}

QDateTime ReminderEditorState::defaultTime(const QDateTime& now, const QTimeZone& zone)
{
    // Converted first, because the minute depends on the zone: 10:00 UTC is 15:30 at +05:30.
    const QDateTime inAnHour = now.addSecs(3600).toTimeZone(zone);
    if (inAnHour.time().minute() == 0)
        return inAnHour;
    // Adding an hour to the start of the hour, rather than building hour + 1, also works at
    // midnight: 22:20 gives 23:20, then 23:00, then 00:00 the next day.
    const QDateTime hourStart(inAnHour.date(), QTime(inAnHour.time().hour(), 0), zone);
    return hourStart.isValid() ? hourStart.addSecs(3600) : inAnHour;
}

ReminderEditorState ReminderEditorState::open(const std::optional<InternalReminder>& reminder, const QDateTime& now,
                                              const QTimeZone& zone)
{
    ReminderEditorState state;
    // Set even without an end date, so that switching it on has a day to offer; a reminder's own
    // end replaces it below.
    state.endDate = now.addSecs(thirtyDays);
    if (!reminder) {
        state.draft = ReminderDraft::fresh(now);
        state.draft.remindAt = defaultTime(now, zone);
        return state;
    }
    state.draft = ReminderDraft::from(*reminder);
    const ReminderRepeat& rule = reminder->repeatRule;
    // A plain preset can hold only interval 1 and at most one weekday. Weekly on {1, 3} or every 2
    // days therefore opens as "custom", the only case that fills the custom fields.
    if (!rule.repeats()) {
        state.preset = u"none"_s;
    } else if (rule.interval == 1 && (rule.unit != u"week" || rule.weekdays.size() <= 1)) {
        state.preset = rule.unit; // an unknown unit selects no row and is saved back as it is
    } else {
        state.preset = u"custom"_s;
        state.customUnit = rule.unit;
        state.interval = rule.interval;
        state.weekdays = QSet<int>(rule.weekdays.cbegin(), rule.weekdays.cend());
    }
    if (reminder->endsAt) {
        state.hasEnd = true;
        state.endDate = *reminder->endsAt;
    }
    return state;
}

ReminderDraft ReminderEditorState::draftToSave(const QTimeZone& zone) const
{
    ReminderDraft saved = draft;
    if (preset == u"none") {
        saved.repeatRule = ReminderRepeat::once();
    } else if (preset == u"custom") {
        QList<int> days;
        if (customUnit == u"week") {
            // A QSet has no fixed order, so the days are sorted: {5, 1, 3} is always sent as 1, 3,
            // 5. Other units send no weekdays, even if some are still ticked.
            days = QList<int>(weekdays.cbegin(), weekdays.cend());
            std::sort(days.begin(), days.end());
        }
        saved.repeatRule = ReminderRepeat{customUnit, interval, days};
    } else if (preset == u"week") {
        // Qt counts Monday 1 … Sunday 7; the rule counts Sunday 0 … Saturday 6.
        saved.repeatRule = ReminderRepeat{u"week"_s, 1, {draft.remindAt.toTimeZone(zone).date().dayOfWeek() % 7}};
    } else {
        saved.repeatRule = ReminderRepeat{preset, 1, {}};
    }
    // hasEnd may still be on after switching back to "none"; the end is dropped from the copy
    // only, so the form keeps it.
    saved.endsAt = preset != u"none" && hasEnd ? std::optional<QDateTime>(endDate) : std::nullopt;
    return saved;
}

// Members are initialised in declaration order: m_zone before m_state, which reads it, and m_state
// before m_repeat. The zone parameter is already moved from when open() runs, hence m_zone there.
ReminderEditor::ReminderEditor(InternalRemindersViewModel* model, std::optional<InternalReminder> reminder,
                               const QDateTime& now, QTimeZone zone, QObject* parent)
    : QObject(parent), m_model(model), m_id(reminder ? std::optional<QString>(reminder->id) : std::nullopt),
      m_zone(std::move(zone)), m_state(ReminderEditorState::open(reminder, now, m_zone)), m_repeat(m_state),
      m_launch(processWorkLauncher())
{
    connect(&m_repeat, &ReminderRepeatForm::changed, this, &ReminderEditor::formChanged);
    connect(&m_work, &LoadState::busyChanged, this, &ReminderEditor::savingChanged);
    connect(&m_work, &LoadState::errorChanged, this, &ReminderEditor::errorChanged);
}

// Writing an equal value emits nothing, which keeps a control bound both ways from looping.
template<typename T>
void ReminderEditor::change(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT formChanged();
}

void ReminderEditor::setTitle(const QString& title)
{
    change(m_state.draft.title, title);
}

void ReminderEditor::setDescription(const QString& description)
{
    change(m_state.draft.description, description);
}

void ReminderEditor::setRemindAt(const QDateTime& at)
{
    // An invalid time is ignored and the last valid one stays.
    if (at.isValid())
        change(m_state.draft.remindAt, at);
}

void ReminderEditor::setReminderEnabled(bool enabled)
{
    change(m_state.draft.enabled, enabled);
}

QCoro::Task<bool> ReminderEditor::save()
{
    InternalRemindersViewModel* model = m_model;
    if (!model || m_work.isBusy())
        co_return false;
    // Draft and id are copied out before the work starts, so edits made while saving do not alter
    // what is sent.
    ReminderDraft draft = m_state.draftToSave(m_zone);
    std::optional<QString> id = m_id;
    // The model reports the save's failure; this run holds `saving` and ends the save here once the editor is
    // gone.
    auto saveCall = m_work.run(
        u"ReminderEditor.save"_s, [model, draft = std::move(draft), id = std::move(id)] { return model->save(draft, id); });
    // The model may go away during this wait, so m_model is checked again afterwards instead of
    // using the raw pointer. An empty result counts as not saved.
    const std::optional<bool> saved = co_await std::move(saveCall);
    if (!saved.value_or(false) && m_model) {
        // The text moves into the form: the sheet's alert, which shows the model's text, stays closed.
        m_work.setError(m_model->errorMessage());
        // Must follow setError(): errorMessage() returns a reference into the model, and clearing
        // first would lose the text.
        m_model->loadState().clearError();
    }
    co_return saved.value_or(false);
}

void ReminderEditor::startSave()
{
    if (m_work.isBusy() || !m_model)
        return;
    // saved is emitted only on success, so a refused save leaves the editor open.
    m_launch([this]() -> QCoro::Task<> {
        if (co_await save())
            Q_EMIT saved();
    });
}

} // namespace marovelle
