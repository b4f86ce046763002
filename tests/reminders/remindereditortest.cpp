/*
 * Tests the reminder form at two levels: the plain state that turns a stored reminder into form
 * fields and back into a draft, and the editor object whose controls change that state and
 * announce it. Tables of cases open a reminder, check the chosen preset and compare the rule that
 * would be saved. All times lie in March 2025 in one fixed zone, so weekday results don't depend
 * on the machine.
 */
#include "remindertestsupport.h"
#include "reminders/remindereditor.h"
#include "testsupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

// Must name the same zone as at(), because weekdays and full hours are worked out in it.
const QTimeZone zone("Asia/Ho_Chi_Minh");

QDateTime at(int day, int hour, int minute)
{
    return local("Asia/Ho_Chi_Minh", 2025, 3, day, hour, minute); // 5 March 2025 is a Wednesday
}

// An hour is added and the result rounded up to a full hour. 9:20 gives 10:20 and so 11:00, 9:00
// gives exactly 10:00 and stays there, and 23:20 passes midnight to 1:00 the next day.
TEST(ReminderEditor, ANewReminderStartsOnTheNextFullHourAfterAnHour)
{
    const struct {
        QDateTime now;
        QDateTime expected;
    } cases[] = {
        {at(5, 9, 20), at(5, 11, 0)},
        {at(5, 9, 0), at(5, 10, 0)},
        {at(5, 23, 20), at(6, 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        const ReminderEditorState state = ReminderEditorState::open(std::nullopt, c.now, zone);
        EXPECT_EQ(state.draft.remindAt, c.expected);
        EXPECT_EQ(state.preset, u"none"_s);
        EXPECT_FALSE(state.hasEnd);
        // The end date is filled in 30 days ahead even while the end is switched off.
        EXPECT_EQ(state.endDate, c.now.addDays(30));
    }
}

// Weekdays count from 0 for Sunday to 6, so the Wednesday used as first time is 3. The weekly
// preset always saves the day of that time, turning {5} into {3}, while a custom rule keeps its
// own days and sorts them, turning {3, 1} into {1, 3}.
TEST(ReminderEditor, RulesOpenOnTheirPresetAndSaveBack)
{
    const struct {
        const char* name;
        ReminderRepeat stored;
        QString preset;
        ReminderRepeat saved;
    } cases[] = {
        {"daily", {u"day"_s, 1, {}}, u"day"_s, {u"day"_s, 1, {}}},
        {"monthly", {u"month"_s, 1, {}}, u"month"_s, {u"month"_s, 1, {}}},
        {"weekly on its own day", {u"week"_s, 1, {3}}, u"week"_s, {u"week"_s, 1, {3}}},
        {"weekly without a day takes the time's", {u"week"_s, 1, {}}, u"week"_s, {u"week"_s, 1, {3}}},
        {"weekly on another day is rewritten to the time's", {u"week"_s, 1, {5}}, u"week"_s, {u"week"_s, 1, {3}}},
        {"two weekdays are custom", {u"week"_s, 1, {3, 1}}, u"custom"_s, {u"week"_s, 1, {1, 3}}},
        {"every three days is custom", {u"day"_s, 3, {}}, u"custom"_s, {u"day"_s, 3, {}}},
        {"once", ReminderRepeat::once(), u"none"_s, ReminderRepeat::once()},
        {"an unknown unit comes back as it was", {u"quarter"_s, 1, {}}, u"quarter"_s, {u"quarter"_s, 1, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InternalReminder stored = reminder(u"r-1"_s, u"u-lan"_s);
        stored.firstAt = at(5, 9, 30);
        // The next firing lies a week after the first time, so the check below shows that the form
        // opens on the first time and not on the next one.
        stored.nextFireAt = at(12, 9, 30);
        stored.repeatRule = c.stored;
        const ReminderEditorState state = ReminderEditorState::open(stored, at(1, 10, 0), zone);
        EXPECT_EQ(state.preset, c.preset);
        EXPECT_EQ(state.draft.remindAt, stored.firstAt);
        EXPECT_EQ(state.draftToSave(zone).repeatRule, c.saved);
    }
}

TEST(ReminderEditor, CustomWeekdaysTheUnitAndTheEndDate)
{
    InternalReminder stored = reminder(u"r-1"_s, u"u-lan"_s);
    // A single weekday would fit the weekly preset; the interval of 2 is what makes this rule
    // custom.
    stored.repeatRule = {u"week"_s, 2, {1}};
    stored.endsAt = at(30, 0, 0);
    ReminderEditorState state = ReminderEditorState::open(stored, at(1, 10, 0), zone);
    EXPECT_EQ(state.preset, u"custom"_s);
    EXPECT_EQ(ReminderEditorState::unitName(state.customUnit), u"tuần"_s);
    EXPECT_TRUE(state.hasEnd);
    EXPECT_EQ(state.endDate, at(30, 0, 0));

    state.weekdays = {6, 0};
    EXPECT_EQ(state.draftToSave(zone).repeatRule, (ReminderRepeat{u"week"_s, 2, {0, 6}}));
    // A custom weekly rule may be saved without days. Unlike the weekly preset, it doesn't fill in
    // the day of the reminder's time.
    state.weekdays.clear();
    EXPECT_EQ(state.draftToSave(zone).repeatRule.weekdays, QList<int>{});
    state.weekdays = {1, 3};
    state.customUnit = u"month"_s;
    EXPECT_EQ(state.draftToSave(zone).repeatRule, (ReminderRepeat{u"month"_s, 2, {}})) << "weekdays only for weeks";
    EXPECT_EQ(state.draftToSave(zone).endsAt, at(30, 0, 0));

    // A one-time reminder drops its end date when saved, although the switch and the date remain
    // set in the form.
    state.preset = u"none"_s; // "Một lần" with the end date still switched on
    EXPECT_FALSE(state.draftToSave(zone).endsAt);
    EXPECT_EQ(state.draftToSave(zone).repeatRule, ReminderRepeat::once());
    state.preset = u"day"_s;
    state.hasEnd = false;
    EXPECT_FALSE(state.draftToSave(zone).endsAt);
}

TEST(ReminderEditor, PresetsAndUnitWords)
{
    QStringList labels;
    for (const auto& preset : ReminderEditorState::presets())
        labels.append(preset.label);
    EXPECT_EQ(labels, (QStringList{u"Một lần"_s, u"Hằng ngày"_s, u"Hằng tuần"_s, u"Hằng tháng"_s, u"Hằng năm"_s,
                                   u"Tùy chỉnh"_s}));
    EXPECT_EQ(ReminderEditorState::unitName(u"year"_s), u"năm"_s);
    // A unit without a translation comes back as given.
    EXPECT_EQ(ReminderEditorState::unitName(u"quarter"_s), u"quarter"_s);
}

TEST(ReminderEditor, TheFormsControlsChangeWhatIsSaved)
{
    InternalReminder stored = reminder(u"r-1"_s, u"u-lan"_s);
    stored.firstAt = at(5, 9, 30);
    stored.repeatRule = {u"day"_s, 1, {}};
    // Without a model the form can still be edited; only saving needs one.
    ReminderEditor editor(nullptr, stored, at(1, 10, 0), zone);
    QSignalSpy changes(&editor, &ReminderEditor::formChanged);
    EXPECT_FALSE(editor.isNew());

    editor.repeat()->setPreset(u"custom"_s);
    editor.repeat()->setCustomUnit(u"week"_s);
    editor.repeat()->setInterval(2);
    EXPECT_EQ(editor.repeat()->intervalText(), u"Mỗi 2 tuần"_s);
    editor.repeat()->toggleWeekday(6);
    editor.repeat()->toggleWeekday(0);
    editor.repeat()->toggleWeekday(3);
    editor.repeat()->toggleWeekday(3); // a second tap takes the day out again
    editor.repeat()->toggleWeekday(7); // no such day
    EXPECT_EQ(editor.repeat()->weekdayList(), (QList<int>{0, 6}));
    editor.setTitle(u"Kiểm kho"_s);
    editor.setTitle(u"Kiểm kho"_s); // unchanged: no notification
    // The eight are three for preset, unit and interval, four for the toggles of 6, 0, 3 and 3
    // again, and one for the title. Day 7 and the repeated title add nothing.
    EXPECT_EQ(changes.count(), 8);
    EXPECT_EQ(editor.state().draftToSave(zone).repeatRule, (ReminderRepeat{u"week"_s, 2, {0, 6}}));

    editor.repeat()->setCustomUnit(u"quarter"_s);
    EXPECT_EQ(editor.repeat()->intervalText(), u"Mỗi 2 ngày"_s) << "a unit without a word reads as days";

    // Nothing to save into without the chats' reminders: the save reports that the editor stays.
    EXPECT_FALSE(await(editor.save()));
    // The refused save must not leave the form marked as busy.
    EXPECT_FALSE(editor.saving());
}

} // namespace
