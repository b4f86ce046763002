/*
 * Checks how a call log item becomes the texts, symbols and colours of a hotline row, and which
 * step a tap on it leads to. A small builder makes an item with a fixed id and creation time, and
 * each test overwrites only the fields its rule depends on. The item then goes either through the
 * complete row or through one of the static text and symbol functions. Tests share no state, so
 * they can run in any order.
 */
#include "calls/hotlinecallrow.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

using Status = CallLogStatus;

// The creation time is 09:05 in local time, so the time text expected further down is the same in
// whatever time zone the tests run.
CallLogItem call(Status status, bool outgoing = false)
{
    CallLogItem item;
    item.id = u"c1"_s;
    item.status = status;
    item.createdAt = QDateTime(QDate(2026, 12, 17), QTime(9, 5), Qt::LocalTime);
    // An incoming item keeps the default direction instead of an explicit value, so the incoming
    // cases also cover items that carry no direction.
    if (outgoing)
        item.direction = u"out"_s;
    return item;
}

// Leaving out the name gives a handler known by id alone, which is a different case from having no
// handler.
CallLogItem::Handler handler(const QString& id, std::optional<QString> name = std::nullopt)
{
    return CallLogItem::Handler{id, std::move(name)};
}

} // namespace

TEST(HotlineCallRow, IconAndToneFollowStatusAndDirection)
{
    // Direction changes only the icon, and not for a call in progress: a waiting call goes from
    // the clock badge to the outgoing arrow, while both in-progress rows keep the same symbol.
    // Tone and hint follow the status alone.
    const struct {
        Status status;
        bool outgoing;
        QString icon;
        QString tone;
        QString hint; // for a call without a phone
    } cases[] = {
        {Status::Waiting, false, u"phone.badge.clock"_s, u"orange"_s, u"phone.arrow.down.left.fill"_s},
        {Status::InProgress, false, u"phone.connection.fill"_s, u"blue"_s, u"phone.down"_s},
        {Status::Completed, false, u"phone.down.fill"_s, u"green"_s, u"phone.down"_s},
        {Status::Unsupported, false, u"phone.down.waves.left.and.right"_s, u"red"_s, u"phone.down"_s},
        {Status::Waiting, true, u"phone.arrow.up.right"_s, u"orange"_s, u"phone.arrow.down.left.fill"_s},
        {Status::InProgress, true, u"phone.connection.fill"_s, u"blue"_s, u"phone.down"_s},
        {Status::Completed, true, u"phone.arrow.up.right"_s, u"green"_s, u"phone.down"_s},
        {Status::Unsupported, true, u"phone.arrow.up.right"_s, u"red"_s, u"phone.down"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.status) << (c.outgoing ? " out" : " in"));
        // The current time is good enough as the reference moment because no time text is checked
        // here.
        const HotlineCallRow row = HotlineCallRow::of(call(c.status, c.outgoing), QDateTime::currentDateTime());
        EXPECT_EQ(row.icon, c.icon);
        EXPECT_EQ(row.tone, c.tone);
        EXPECT_EQ(row.hintSymbol, c.hint);
        // A waiting call's hint is drawn in its own colour; every other hint in blue.
        EXPECT_EQ(row.hintTone, c.status == Status::Waiting ? u"orange"_s : u"blue"_s);
        EXPECT_EQ(row.waiting, c.status == Status::Waiting);
    }
}

TEST(HotlineCallRow, HintOffersACallOnlyForADialableNumber)
{
    CallLogItem item = call(Status::Completed);
    // Spaces and a leading +84 do not stop a number from being dialable, while "1234 5678" gets
    // the same symbol as a missing phone. One item is reused, so only the phone differs between
    // the passes.
    for (const auto& [phone, hint] : {std::pair{std::optional(u"+84 90 123 4567"_s), u"phone.fill"_s},
                                      std::pair{std::optional(u"1234 5678"_s), u"phone.down"_s},
                                      std::pair{std::optional<QString>(), u"phone.down"_s}}) {
        item.customerPhone = phone;
        EXPECT_EQ(HotlineCallRow::hintSymbolFor(item), hint) << phone.value_or(u"<none>"_s).toStdString();
    }
    item.status = Status::Waiting; // a waiting call is taken, not called
    // The last pass of the loop left the item without a phone, so this symbol comes from the
    // status and needs no number.
    EXPECT_EQ(HotlineCallRow::hintSymbolFor(item), u"phone.arrow.down.left.fill"_s);
}

TEST(HotlineCallRow, DetailLine)
{
    // Minutes are not carried into hours: 3725 seconds is 62 × 60 + 5, hence 62:05. A duration of
    // zero is still shown as 0:00, but a missing one gives no text, and only completed calls show
    // a duration at all.
    const struct {
        const char* what;
        Status status;
        std::optional<CallLogItem::Handler> handledBy;
        std::optional<qint64> duration;
        QString handlerText;
        QString durationText;
    } cases[] = {
        {"completed, long", Status::Completed, handler(u"u1"_s, u"Mai"_s), 3725, u"· Mai"_s, u"· 62:05"_s},
        {"completed, nothing", Status::Completed, std::nullopt, 0, u""_s, u"· 0:00"_s},
        {"no duration", Status::Completed, handler(u"u1"_s), std::nullopt, u""_s, u""_s},
        {"in progress", Status::InProgress, handler(u"u1"_s, u"Mai"_s), 40, u"· Mai"_s, u""_s},
        {"waiting hides the handler", Status::Waiting, handler(u"u1"_s, u"Mai"_s), 40, u""_s, u""_s},
        {"unsupported", Status::Unsupported, handler(u"u1"_s, u"Mai"_s), 40, u"· Mai"_s, u""_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CallLogItem item = call(c.status);
        item.handledBy = c.handledBy;
        item.duration = c.duration;
        // Each text brings its own leading "· ", so an empty part leaves no stray separator in the
        // line.
        EXPECT_EQ(HotlineCallRow::handlerTextFor(item), c.handlerText);
        EXPECT_EQ(HotlineCallRow::durationTextFor(item), c.durationText);
    }
}

TEST(HotlineCallRow, HotlineLineForIncomingCallsOnly)
{
    // The number stands in only when the name is missing. A name that is present but empty does
    // not fall back to the number.
    const struct {
        std::optional<QString> name;
        std::optional<QString> number;
        bool outgoing;
        QString text;
    } cases[] = {
        {u"CSKH"_s, u"1900 1234"_s, false, u"Hotline CSKH"_s},
        {std::nullopt, u"1900 1234"_s, false, u"Hotline 1900 1234"_s},
        {u""_s, u"1900 1234"_s, false, u""_s}, // an empty name hides the line
        {std::nullopt, u""_s, false, u""_s},
        {std::nullopt, std::nullopt, false, u""_s},
        {u"CSKH"_s, u"1900 1234"_s, true, u""_s},
    };
    for (const auto& c : cases) {
        CallLogItem item = call(Status::Completed, c.outgoing);
        item.hotlineName = c.name;
        item.hotlineNumber = c.number;
        EXPECT_EQ(HotlineCallRow::hotlineTextFor(item), c.text);
    }
}

TEST(HotlineCallRow, TimeAndRecording)
{
    CallLogItem item = call(Status::Completed);
    item.hasRecording = true;
    const QDateTime sameDay(QDate(2026, 12, 17), QTime(18, 0), Qt::LocalTime);
    HotlineCallRow row = HotlineCallRow::of(item, sameDay);
    EXPECT_EQ(row.timeText, u"09:05"_s);
    EXPECT_TRUE(row.hasRecording);
    // The item is then 32 hours and 55 minutes old, so "yesterday" goes by the calendar date and
    // not by a 24-hour span.
    EXPECT_EQ(HotlineCallRow::of(item, sameDay.addDays(1)).timeText, u"Hôm qua"_s);
    item.hasRecording = false;
    EXPECT_FALSE(HotlineCallRow::of(item, sameDay).hasRecording);
}

TEST(HotlineTap, FirstStepThatAppliesDecides)
{
    using Step = HotlineTap::Step;
    const std::optional<QString> me = u"me"_s;
    const QString noNumber = u"Cuộc gọi không có số điện thoại để gọi lại."_s;
    // The cases follow the order of precedence: a running call comes first whatever the status,
    // ended calls then depend on the phone, a waiting call is claimed, and a call in progress
    // depends on who handles it.
    const struct {
        const char* what;
        Status status;
        std::optional<QString> phone;
        std::optional<CallLogItem::Handler> handledBy;
        bool active;
        // The member is compared with the handler's id. When both are absent the call in progress
        // is claimed, whereas a signed-in member facing a call without a handler gets the
        // colleague notice.
        std::optional<QString> member;
        HotlineTap tap;
    } cases[] = {
        {"running call wins", Status::Waiting, u"0901234567"_s, std::nullopt, true, me, {Step::ShowCall, {}}},
        {"running call, history", Status::Completed, u"0901234567"_s, std::nullopt, true, me, {Step::ShowCall, {}}},
        {"call back", Status::Completed, u"+84 90 123 4567"_s, std::nullopt, false, me, {Step::CallBack, {}}},
        {"call back unsupported", Status::Unsupported, u"0901234567"_s, std::nullopt, false, me,
         {Step::CallBack, {}}},
        {"no number", Status::Completed, u"1234 5678"_s, std::nullopt, false, me, {Step::Notice, noNumber}},
        {"no phone", Status::Unsupported, std::nullopt, std::nullopt, false, me, {Step::Notice, noNumber}},
        {"waiting", Status::Waiting, std::nullopt, std::nullopt, false, me, {Step::Claim, {}}},
        {"mine in progress", Status::InProgress, std::nullopt, handler(u"me"_s), false, me, {Step::Claim, {}}},
        {"colleague", Status::InProgress, std::nullopt, handler(u"u2"_s, u"Mai"_s), false, me,
         {Step::Notice, u"Cuộc gọi đang được Mai hỗ trợ."_s}},
        {"colleague without a name", Status::InProgress, std::nullopt, handler(u"u2"_s), false, me,
         {Step::Notice, u"Cuộc gọi đang được đồng nghiệp hỗ trợ."_s}},
        {"no handler", Status::InProgress, std::nullopt, std::nullopt, false, me,
         {Step::Notice, u"Cuộc gọi đang được đồng nghiệp hỗ trợ."_s}},
        {"no handler, nobody signed in", Status::InProgress, std::nullopt, std::nullopt, false, std::nullopt,
         {Step::Claim, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CallLogItem item = call(c.status);
        item.customerPhone = c.phone;
        item.handledBy = c.handledBy;
        const HotlineTap tap = HotlineTap::of(item, c.active, c.member);
        // Comparing the steps as integers lets a failure print readable values.
        EXPECT_EQ(int(tap.step), int(c.tap.step));
        // The notice is compared in every case, so a step other than Notice must leave it at its
        // default value.
        EXPECT_EQ(tap.notice, c.tap.notice);
    }
}
