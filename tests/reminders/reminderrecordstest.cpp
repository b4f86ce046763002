/*
 * Checks the reminder data without any network: how a draft becomes the request body, how a page
 * of reminders is decoded, how records compare and turn back into drafts, and which problem
 * validation reports first. Zones and the current time are passed in by the tests, so the results
 * don't hang on the machine's own clock or zone. A draft goes through ReminderBody::from and the
 * JSON encoder on its way out, while incoming pages go through the strict decoder, which throws on
 * a damaged field.
 */
#include "remindertestsupport.h"
#include "reminders/internalremindersviewmodel.h"
#include "testsupport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

// Encodes the body and parses it back, so a test can look at one key as it goes over the wire
// instead of comparing the whole text.
QJsonObject bodyOf(const ReminderDraft& draft, const char* zone)
{
    return QJsonDocument::fromJson(json::encode(ReminderBody::from(draft, QTimeZone(zone)))).object();
}

// A draft that is valid apart from what a test changes: the title is filled in, and without
// further arguments it fires once and has no end date.
ReminderDraft draftAt(QDateTime at, ReminderRepeat rule = ReminderRepeat::once(),
                      std::optional<QDateTime> endsAt = std::nullopt)
{
    ReminderDraft draft;
    draft.title = u"Kiểm kho"_s;
    draft.remindAt = std::move(at);
    draft.repeatRule = std::move(rule);
    draft.endsAt = std::move(endsAt);
    return draft;
}

const ReminderRepeat daily{u"day"_s, 1, {}};

// The instant goes out in UTC and the offset in minutes, taken at the reminder's own date. 9:30 in
// Berlin is 07:30Z with 120 in July but 08:30Z with 60 in January, so today's offset would be
// wrong for half the year. St. John's at UTC-3:30 gives 13:00Z and -210, which an offset in whole
// hours could not hold.
TEST(ReminderBody, TimesAndOffsetsUnderPinnedZones)
{
    const struct {
        const char* name;
        const char* zone;
        QDateTime at;
        QString remindAt;
        int tzOffset;
    } cases[] = {
        {"UTC+7", "Asia/Ho_Chi_Minh", local("Asia/Ho_Chi_Minh", 2025, 3, 1, 9, 30), u"2025-03-01T02:30:00Z"_s, 420},
        {"UTC-3:30 truncates toward zero", "America/St_Johns", local("America/St_Johns", 2025, 1, 15, 9, 30),
         u"2025-01-15T13:00:00Z"_s, -210},
        {"summer time of the reminder's own date", "Europe/Berlin", local("Europe/Berlin", 2025, 7, 1, 9, 30),
         u"2025-07-01T07:30:00Z"_s, 120},
        {"winter time of the reminder's own date", "Europe/Berlin", local("Europe/Berlin", 2025, 1, 1, 9, 30),
         u"2025-01-01T08:30:00Z"_s, 60},
        {"fractions are dropped", "Asia/Ho_Chi_Minh", local("Asia/Ho_Chi_Minh", 2025, 3, 1, 11, 15, 30, 250),
         u"2025-03-01T04:15:30Z"_s, 420},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject body = bodyOf(draftAt(c.at), c.zone);
        EXPECT_EQ(body.value(u"remind_at"_s).toString(), c.remindAt);
        EXPECT_EQ(body.value(u"tz_offset"_s).toInteger(), c.tzOffset);
    }
}

// The hour of the end date doesn't count, its day does: 08:00 on 5 January becomes 23:59:59 that
// day, 16:59:59Z at UTC+7. The title loses its outer white space but keeps the double blank
// inside. Berlin's 00:30 on the 5th is still the 4th in UTC, so taking the day from UTC would end
// the reminder a day early.
TEST(ReminderBody, AlwaysTheSevenKeysAndTheEndOfTheLastDay)
{
    ReminderDraft draft = draftAt(local("Asia/Ho_Chi_Minh", 2025, 1, 2, 9, 0), daily,
                                  local("Asia/Ho_Chi_Minh", 2025, 1, 5, 8, 0));
    draft.title = u"  Kiểm  kho \n"_s;
    EXPECT_EQ(json::encode(ReminderBody::from(draft, QTimeZone("Asia/Ho_Chi_Minh"))),
              R"({"description":"","enabled":true,"ends_at":"2025-01-05T16:59:59Z","remind_at":"2025-01-02T02:00:00Z",)"
              R"("repeat":{"interval":1,"unit":"day","weekdays":[]},"title":"Kiểm  kho","tz_offset":420})");

    const struct {
        const char* name;
        ReminderRepeat rule;
        std::optional<QDateTime> endsAt;
    } nulls[] = {
        {"one-off with an end date", ReminderRepeat::once(), local("Asia/Ho_Chi_Minh", 2025, 1, 5, 8, 0)},
        {"repeating without one", daily, std::nullopt},
    };
    for (const auto& c : nulls) {
        SCOPED_TRACE(c.name);
        const QJsonObject body = bodyOf(draftAt(local("Asia/Ho_Chi_Minh", 2025, 1, 2, 9, 0), c.rule, c.endsAt),
                                        "Asia/Ho_Chi_Minh");
        EXPECT_EQ(body.size(), 7);
        // A missing key reads as undefined, for which isNull() is false. So this also proves that
        // the key is sent, with an explicit null.
        EXPECT_TRUE(body.value(u"ends_at"_s).isNull());
    }
    // The end day is the zone's: 23:59:59 of 5 January in Berlin is 22:59:59 UTC.
    EXPECT_EQ(bodyOf(draftAt(local("Europe/Berlin", 2025, 1, 2, 9, 0), daily, local("Europe/Berlin", 2025, 1, 5, 0, 30)),
                     "Europe/Berlin")
                  .value(u"ends_at"_s)
                  .toString(),
              u"2025-01-05T22:59:59Z"_s);
}

// The end of a day can't be found by just setting 23:59:59 in the zone. Apia's midnight of the
// 31st is at UTC+14, hence 10:00Z on the 30th. In Asunción the first 23:59:59 of the 23rd is still
// at UTC-3, so 02:59:59Z; the second, at UTC-4, would be an hour later.
TEST(ReminderBody, AnEndSecondTheClockSkipsOrRepeats)
{
    // Samoa skipped 30 December 2011 whole: the next existing time is midnight of the 31st.
    EXPECT_EQ(ReminderBody::endOfDay(QDate(2011, 12, 30), QTimeZone("Pacific/Apia")),
              QDateTime(QDate(2011, 12, 30), QTime(10, 0), Qt::UTC));
    // Paraguay turned midnight back to 23:00 on 24 March 2019: 23:59:59 of the 23rd came twice, the first
    // one counts.
    const QTimeZone asuncion("America/Asuncion");
    const ReminderBody body = ReminderBody::from(
        draftAt(QDateTime(QDate(2019, 3, 18), QTime(9, 0), asuncion), daily,
                QDateTime(QDate(2019, 3, 23), QTime(12, 0), asuncion)),
        asuncion);
    EXPECT_EQ(body.endsAt, u"2019-03-24T02:59:59Z"_s);
    // The day before the change has a single 23:59:59 and shows the ordinary case in the same
    // zone.
    EXPECT_EQ(ReminderBody::endOfDay(QDate(2019, 3, 22), asuncion), QDateTime(QDate(2019, 3, 23), QTime(2, 59, 59), Qt::UTC));
}

TEST(ReminderRecords, APageDecodesStrictly)
{
    const QByteArray page = R"({"reminders":[)"
                            + reminderJson("r-1", "u-lan",
                                           R"(,"description":null,"repeat_text":"Thứ 2, Thứ 4 hằng tuần",)"
                                           R"("ends_at":"2025-06-30T16:59:59.000Z","fire_count":3)")
                            + R"(],"users":{"u-lan":{"name":"Lan"}}})";
    // The two times in the page are written differently, first_at without a fraction and ends_at
    // with ".000"; both have to decode.
    const auto decoded = json::decode<InternalRemindersPage>(page);
    ASSERT_EQ(decoded.reminders.size(), 1);
    const InternalReminder& r = decoded.reminders.first();
    EXPECT_EQ(r.repeatRule, (ReminderRepeat{u"week"_s, 1, {1, 3}}));
    // The description is null in the page, while tz_offset and next_fire_at are absent; both ways
    // read as no value.
    EXPECT_FALSE(r.description);
    EXPECT_FALSE(r.tzOffset);
    EXPECT_FALSE(r.nextFireAt);
    EXPECT_EQ(r.fireCount, 3);
    EXPECT_EQ(decoded.users.value(u"u-lan"_s).name, u"Lan"_s);

    // Each case damages the good page in one place, so the exception can be put down to that
    // field.
    const struct {
        const char* name;
        QByteArray from;
        QByteArray to;
    } broken[] = {
        {"no repeat", R"("repeat":{"unit":"week","interval":1,"weekdays":[1,3]},)", ""},
        {"no weekdays", R"(,"weekdays":[1,3])", ""},
        {"a user card without a name", R"({"name":"Lan"})", R"({"email":"lan@tiembanh.vn"})"},
        {"enabled null", R"("enabled":true)", R"("enabled":null)"},
        {"a description of another type", R"("description":null)", R"("description":5)"},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.name);
        QByteArray damaged = page;
        // If the sample's wording changes, replace() would find nothing and leave a good page.
        // This stops there instead of blaming the decoder.
        ASSERT_TRUE(damaged.contains(c.from));
        damaged.replace(c.from, c.to);
        EXPECT_THROW(json::decode<InternalRemindersPage>(damaged), DecodingError);
    }
}

TEST(ReminderRecords, FinishedDraftsAndEquality)
{
    InternalReminder r = reminder(u"r-1"_s, u"u-lan"_s);
    EXPECT_FALSE(r.isFinished());
    // Finished takes both: switched on and no next firing. The steps take away one condition at a
    // time.
    r.nextFireAt.reset();
    EXPECT_TRUE(r.isFinished()) << "on, with nothing left to fire";
    r.enabled = false;
    EXPECT_FALSE(r.isFinished()) << "a switched-off reminder is never finished";

    // Equality covers the counter and the order of the weekdays, so a record that differs in
    // nothing but its fire count still counts as changed.
    InternalReminder counted = r;
    counted.fireCount = 4;
    EXPECT_NE(counted, r);
    EXPECT_NE((ReminderRepeat{u"week"_s, 1, {1, 3}}), (ReminderRepeat{u"week"_s, 1, {3, 1}}));

    // The next firing is moved three days past the first, so the draft shows which of the two it
    // took. Starting from the next one would shift the schedule with every edit.
    r.nextFireAt = r.firstAt.addDays(3);
    const ReminderDraft edited = ReminderDraft::from(r);
    EXPECT_EQ(edited.remindAt, r.firstAt) << "from the first firing, not the next";
    EXPECT_EQ(edited.description, QString());
    EXPECT_FALSE(edited.enabled);

    // The draft keeps the milliseconds, 11:15:30.250, and the body drops them: 04:15:30Z.
    const QDateTime now = local("Asia/Ho_Chi_Minh", 2025, 3, 1, 10, 15, 30, 250);
    const ReminderDraft fresh = ReminderDraft::fresh(now);
    EXPECT_EQ(fresh.remindAt, now.addSecs(3600));
    EXPECT_EQ(fresh.repeatRule, ReminderRepeat::once());
    EXPECT_TRUE(fresh.enabled);
    EXPECT_EQ(ReminderBody::from(fresh, QTimeZone("Asia/Ho_Chi_Minh")).remindAt, u"2025-03-01T04:15:30Z"_s);
}

// Validation returns one message at a time, so a draft with two faults shows the order of the
// checks: the blank title wins over the long description.
TEST(ReminderValidation, TheFirstProblemInOrder)
{
    const QTimeZone zone("Asia/Ho_Chi_Minh");
    const QDateTime now = local("Asia/Ho_Chi_Minh", 2025, 3, 1, 10, 0);
    // Starts from a draft one minute ahead of now, which is valid, and applies one case's change
    // to it.
    const auto with = [&](const std::function<void(ReminderDraft&)>& change) {
        ReminderDraft d = draftAt(now.addSecs(60));
        change(d);
        return d;
    };
    // The limit counts the title as typed, before any trimming: 120 letters and a blank are too
    // long. Yet composed and decomposed accents count alike: 120 times "ệ" is 360 code units when
    // decomposed and still passes.
    const QString title120(120, u'a');
    const struct {
        const char* name;
        ReminderDraft draft;
        // No value means the draft is accepted. The time has to lie after now for a one-off that
        // is on; a repeating or switched-off reminder may start in the past. End dates are
        // compared by day, so 00:05 on the day of a 10:01 reminder is accepted and 23:59 the day
        // before is not.
        std::optional<QString> problem;
    } cases[] = {
        {"valid", with([](auto&) {}), std::nullopt},
        {"blank title first, before a long description",
         with([](auto& d) { d.title = u"   \n"_s, d.description = QString(1001, u'x'); }), u"Nhập tiêu đề nhắc nhở"_s},
        {"120 characters", with([&](auto& d) { d.title = title120; }), std::nullopt},
        {"121 characters", with([&](auto& d) { d.title = title120 + u"a"_s; }), u"Tiêu đề tối đa 120 ký tự"_s},
        {"120 letters and a blank", with([&](auto& d) { d.title = title120 + u" "_s; }), u"Tiêu đề tối đa 120 ký tự"_s},
        {"120 accented letters typed decomposed",
         with([&](auto& d) { d.title = QString(120, u'ệ').normalized(QString::NormalizationForm_D); }), std::nullopt},
        {"1000 description", with([](auto& d) { d.description = QString(1000, u'x'); }), std::nullopt},
        {"1001 description", with([](auto& d) { d.description = QString(1001, u'x'); }), u"Mô tả tối đa 1000 ký tự"_s},
        {"interval 0", with([](auto& d) { d.repeatRule = {u"day"_s, 0, {}}; }), u"Chu kỳ lặp phải từ 1 đến 365"_s},
        {"interval 1", with([](auto& d) { d.repeatRule = {u"day"_s, 1, {}}; }), std::nullopt},
        {"interval 365", with([](auto& d) { d.repeatRule = {u"day"_s, 365, {}}; }), std::nullopt},
        {"interval 366", with([](auto& d) { d.repeatRule = {u"day"_s, 366, {}}; }), u"Chu kỳ lặp phải từ 1 đến 365"_s},
        {"one-off with interval 0", with([](auto& d) { d.repeatRule = {u"none"_s, 0, {}}; }), std::nullopt},
        {"one-off now", with([&](auto& d) { d.remindAt = now; }), u"Thời gian nhắc phải ở tương lai"_s},
        {"one-off now, switched off", with([&](auto& d) { d.remindAt = now, d.enabled = false; }), std::nullopt},
        {"repeating in the past", with([&](auto& d) { d.remindAt = now.addDays(-3), d.repeatRule = daily; }),
         std::nullopt},
        {"end date on the same day, earlier hour",
         with([&](auto& d) { d.repeatRule = daily, d.endsAt = local("Asia/Ho_Chi_Minh", 2025, 3, 1, 0, 5); }),
         std::nullopt},
        {"end date the day before",
         with([&](auto& d) { d.repeatRule = daily, d.endsAt = local("Asia/Ho_Chi_Minh", 2025, 2, 28, 23, 59); }),
         u"Ngày hết hạn phải sau thời gian nhắc"_s},
        {"a one-off's earlier end date is not looked at",
         with([&](auto& d) { d.endsAt = local("Asia/Ho_Chi_Minh", 2025, 2, 1, 0, 0); }), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(InternalRemindersViewModel::validate(c.draft, now, zone), c.problem);
    }
}

} // namespace
