/*
 * Checks the value rules behind a call record without a network: which numbers can be dialled,
 * what a log entry needs in order to decode, how status and direction become titles and tones, and
 * how playback moves. The table tests treat their rows independently. The playback test walks one
 * object through loading, drag, release and end, each step starting from the state the last one
 * left, so its lines cannot be reordered.
 */
#include "calls/calllogitem.h"
#include "calls/callnumber.h"
#include "calls/recordingplayback.h"
#include "customers/customercalllistmodel.h"
#include "foundation/decodingerror.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace marovelle;

TEST(CallNumber, DialableFormsOfVietnameseNumbers)
{
    // Separators are dropped and a leading +84, 84 or 0084 becomes 0; every accepted row ends as
    // ten digits with a single leading zero. So +84 90 123 4567 gives 0901234567, while +84 0123
    // 456 789 would become 00123456789 and is refused, as is 84 123 4567, which leaves only
    // 01234567.
    const struct {
        std::optional<QString> input;
        std::optional<QString> dialable;
    } cases[] = {
        {u" 0123 456 789 \n"_s, u"0123456789"_s},
        {u"+84 123 456 789"_s, u"0123456789"_s},
        {u"84 123 456 789"_s, u"0123456789"_s},
        {u"84 123 4567"_s, std::nullopt},
        {u"0084 123 456 789"_s, u"0123456789"_s},
        {u"(0123) 456-789"_s, u"0123456789"_s},
        {u"+1 234 567 890"_s, std::nullopt},
        {u"+84 0123 456 789"_s, std::nullopt},
        {u"0012 345 678"_s, std::nullopt},
        {u"1234 5678"_s, std::nullopt},
        {u"0123 45"_s, std::nullopt},
        {u"012345678901"_s, std::nullopt},
        {u"+84 90 123 4567"_s, u"0901234567"_s},
        {u"０９０１２３４５６７"_s, u"0901234567"_s}, // full-width digits
        {std::nullopt, std::nullopt},
        {u""_s, std::nullopt},
        {u"   "_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.value_or(u"<none>"_s).toStdString());
        EXPECT_EQ(CallNumber::dialable(c.input), c.dialable);
    }
}

TEST(CallLogItem, DecodesStrictlyAndTitlesByDirection)
{
    const auto item = json::decode<CallLogItem>(
        R"({"id":"k1","status":"in_progress","created_at":"2024-05-01T10:00:00.250Z","handled_by":{"id":"u1"},
            "duration":75,"direction":"out","has_recording":true})",
        json::Keys::SnakeCase);
    EXPECT_EQ(item.status, CallLogStatus::InProgress);
    EXPECT_EQ(item.handledBy->id, u"u1"_s);
    EXPECT_EQ(item.duration, 75);
    EXPECT_TRUE(item.isOutgoing());
    EXPECT_TRUE(item.hasAudio());

    // Each entry breaks one rule: a camel-case status value, no status, no creation time, a number
    // for a boolean, a handler without an id. An optional field that is present but malformed is
    // an error, not treated as absent.
    for (const QByteArray& bad : {R"({"id":"k","status":"inProgress","created_at":"2024-05-01T10:00:00Z"})"_ba,
                                 R"({"id":"k","created_at":"2024-05-01T10:00:00Z"})"_ba,
                                 R"({"id":"k","status":"waiting"})"_ba,
                                 R"({"id":"k","status":"waiting","created_at":"2024-05-01T10:00:00Z","has_recording":1})"_ba,
                                 R"({"id":"k","status":"waiting","created_at":"2024-05-01T10:00:00Z","handled_by":{"name":"A"}})"_ba}) {
        SCOPED_TRACE(bad.constData());
        EXPECT_THROW(json::decode<CallLogItem>(bad, json::Keys::SnakeCase), DecodingError);
    }

    // Only the exact lower-case "out" makes a call outgoing, so "OUT" and a missing direction both
    // get the incoming wording. Direction changes the tone of waiting calls alone: red going out,
    // orange coming in.
    const struct {
        CallLogStatus status;
        std::optional<QString> direction;
        QString title;
        QString rowTitle;
        QString tone;
    } cases[] = {
        {CallLogStatus::Waiting, u"out"_s, u"Đang gọi"_s, u"Gọi ra · Đang gọi"_s, u"red"_s},
        {CallLogStatus::InProgress, u"out"_s, u"Đang gọi"_s, u"Gọi ra · Đang gọi"_s, u"blue"_s},
        {CallLogStatus::Completed, u"out"_s, u"Đã gọi"_s, u"Gọi ra · Đã gọi"_s, u"green"_s},
        {CallLogStatus::Unsupported, u"out"_s, u"Không liên lạc được"_s, u"Gọi ra · Không liên lạc được"_s, u"red"_s},
        {CallLogStatus::Waiting, std::nullopt, u"Đang chờ hỗ trợ"_s, u"Gọi đến · Đang chờ hỗ trợ"_s, u"orange"_s},
        {CallLogStatus::InProgress, u"in"_s, u"Đang hỗ trợ"_s, u"Gọi đến · Đang hỗ trợ"_s, u"blue"_s},
        {CallLogStatus::Completed, u"OUT"_s, u"Đã hỗ trợ thành công"_s, u"Gọi đến · Đã hỗ trợ thành công"_s, u"green"_s},
        {CallLogStatus::Unsupported, std::nullopt, u"Không được hỗ trợ"_s, u"Gọi đến · Không được hỗ trợ"_s, u"red"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowTitle.toStdString());
        CallLogItem call;
        call.status = c.status;
        call.direction = c.direction;
        EXPECT_EQ(call.statusTitle(), c.title);
        EXPECT_EQ(CustomerCallListModel::title(call), c.rowTitle);
        EXPECT_EQ(CustomerCallListModel::tone(call), c.tone);
    }
}

TEST(CustomerCallRow, DurationOnlyForCompletedCalls)
{
    // Minutes are not carried into hours, so 3600 s reads 60:00, and seconds are padded, so 5 s
    // reads 0:05.
    const struct {
        CallLogStatus status;
        std::optional<qint64> duration;
        QString text;
    } cases[] = {
        {CallLogStatus::Completed, 75, u"1:15"_s},  {CallLogStatus::Completed, 5, u"0:05"_s},
        {CallLogStatus::Completed, 3600, u"60:00"_s}, {CallLogStatus::Completed, std::nullopt, u""_s},
        {CallLogStatus::InProgress, 75, u""_s},
    };
    for (const auto& c : cases) {
        CallLogItem call;
        call.status = c.status;
        call.duration = c.duration;
        EXPECT_EQ(CustomerCallListModel::durationText(call), c.text);
    }
}

TEST(RecordingPlayback, ClockTicksScrubbingAndTheEnd)
{
    // Fractions are cut, not rounded: 59.9 stays 0:59. 3725 s is 62 full minutes and 5 s. Negative
    // and NaN input falls back to zero.
    const struct {
        double seconds;
        QString text;
    } clocks[] = {{0, u"0:00"_s}, {59.9, u"0:59"_s}, {65, u"1:05"_s}, {3725, u"62:05"_s}, {-3, u"0:00"_s},
                  {std::nan(""), u"0:00"_s}};
    for (const auto& c : clocks)
        EXPECT_EQ(RecordingPlayback::clock(c.seconds), c.text) << c.seconds;

    RecordingPlayback p;
    EXPECT_EQ(p.durationText(), u"0:01"_s) << "the length is not known yet";
    EXPECT_FALSE(p.tick(0.5, std::nan(""), true));
    EXPECT_EQ(p.sliderEnd(), 1);
    EXPECT_TRUE(p.playing());

    EXPECT_FALSE(p.tick(10, 83.4, true));
    EXPECT_EQ(p.durationText(), u"1:23"_s);
    EXPECT_DOUBLE_EQ(p.sliderEnd(), 83.4);

    // A drag: ticks leave the thumb alone, the release seeks once to where it was let go.
    EXPECT_EQ(p.setScrubbing(true), std::nullopt);
    p.setPosition(40);
    // The player reports 11 while the thumb is held at 40; taking that over would pull the thumb
    // away mid-drag.
    EXPECT_FALSE(p.tick(11, 83.4, false));
    EXPECT_EQ(p.position(), 40);
    EXPECT_FALSE(p.playing()) << "the playing state still follows";
    EXPECT_EQ(p.setScrubbing(false), 40);

    // 83.4 - 83.36 leaves 0.04 s, so this tick counts as the end: it returns true, rewinds to 0
    // and stops, even though the player still reports playing.
    EXPECT_TRUE(p.tick(83.36, 83.4, true)) << "within 0.05 s of the end";
    EXPECT_EQ(p.position(), 0);
    EXPECT_FALSE(p.playing());

    RecordingPlayback shortOne;
    shortOne.tick(0.1, 0.8, true);
    // The slider's end is at least 1, while the text uses the real 0.8 s and cuts it to 0:00.
    EXPECT_EQ(shortOne.sliderEnd(), 1) << "a recording under a second keeps the slider at 1";
    EXPECT_EQ(shortOne.durationText(), u"0:00"_s);
}
