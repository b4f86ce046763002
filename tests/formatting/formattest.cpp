/*
 * Pins down how instants, money amounts, message previews and channel keys become the Vietnamese
 * text on screen. The larger tests walk a table of inputs and expected texts and put the row's
 * name or value in the failure trace. Day-relative calls receive "now" as an argument, so results
 * do not depend on when the tests run. Wall times are built in the system zone, so the
 * expectations rest on the zone pinned outside, which the first test checks.
 */
#include "formatting/format.h"

#include <gtest/gtest.h>

#include <limits>

using namespace marovelle;
using namespace Qt::StringLiterals;

namespace {

// The test main pins TZ=Asia/Ho_Chi_Minh (UTC+7, no daylight saving): these are shop-local wall times.
QDateTime local(int y, int mo, int d, int h, int mi, int s = 0)
{
    // Takes wall time, not UTC: local(2024, 3, 13, 10, 30) is the instant 03:30 UTC.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::systemTimeZone());
}

// "Now" for the day-relative tables: Wednesday 2024-03-13, 10:30 in Ho Chi Minh City.
const QDateTime kNow = local(2024, 3, 13, 10, 30);

} // namespace

TEST(Format, RunsInThePinnedZone)
{
    // If this fails, look here first: in another zone the rows given in UTC would land on other
    // days and clock times.
    EXPECT_EQ(QTimeZone::systemTimeZone().offsetFromUtc(kNow), 7 * 3600);
}

// The local calendar day decides the form: today gives the clock, yesterday the word, and the
// other days in the table, tomorrow included, day and month without a year. That is why the same
// day last year reads "13-03".
TEST(Format, ShortTime)
{
    const struct {
        const char* name;
        std::optional<QDateTime> date;
        QString expected;
    } cases[] = {
        {"no date", std::nullopt, u""_s},
        {"invalid date", QDateTime(), u""_s},
        {"midnight today", local(2024, 3, 13, 0, 0), u"00:00"_s},
        {"morning today keeps its zero", local(2024, 3, 13, 9, 5), u"09:05"_s},
        {"later today than now", local(2024, 3, 13, 21, 5), u"21:05"_s},
        {"last second of today", local(2024, 3, 13, 23, 59, 59), u"23:59"_s},
        {"23:59 yesterday", local(2024, 3, 12, 23, 59), u"Hôm qua"_s},
        {"midnight yesterday", local(2024, 3, 12, 0, 0), u"Hôm qua"_s},
        {"two days ago", local(2024, 3, 11, 23, 59), u"11-03"_s},
        {"tomorrow", local(2024, 3, 14, 0, 1), u"14-03"_s},
        {"same day last year", local(2023, 3, 13, 10, 30), u"13-03"_s},
        {"fifth of March", local(2024, 3, 5, 8, 0), u"05-03"_s},
        // An instant given in UTC is still shown on the shop's calendar: 17:30 UTC is 00:30 tomorrow.
        {"UTC instant past local midnight", QDateTime(QDate(2024, 3, 13), QTime(17, 30), Qt::UTC), u"14-03"_s},
        {"UTC instant of yesterday evening", QDateTime(QDate(2024, 3, 12), QTime(10, 0), Qt::UTC), u"Hôm qua"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT_EQ goes on after a mismatch, so one run reports all failing rows, and the trace
        // tells them apart.
        EXPECT_EQ(Format::shortTime(c.date, kNow), c.expected);
    }
}

// Differs from shortTime in that today gives a word instead of the clock and other dates carry the
// year. The day has no leading zero but the month does: 5 March gives "5/03/2024".
TEST(Format, DayLabel)
{
    const struct {
        const char* name;
        QDateTime date;
        QString expected;
    } cases[] = {
        {"start of today", local(2024, 3, 13, 0, 0), u"Hôm nay"_s},
        {"end of today", local(2024, 3, 13, 23, 59), u"Hôm nay"_s},
        {"start of yesterday", local(2024, 3, 12, 0, 0), u"Hôm qua"_s},
        {"end of yesterday", local(2024, 3, 12, 23, 59), u"Hôm qua"_s},
        {"tomorrow", local(2024, 3, 14, 9, 0), u"14/03/2024"_s},
        {"two days ago", local(2024, 3, 11, 9, 0), u"11/03/2024"_s},
        {"fifth of March", local(2024, 3, 5, 21, 5), u"5/03/2024"_s},
        {"last year", local(2023, 12, 25, 9, 0), u"25/12/2023"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Format::dayLabel(c.date, kNow), c.expected);
    }
}

TEST(Format, YesterdayAcrossMonthAndYearBoundaries)
{
    // Ten past midnight on New Year's Day. The event twenty minutes earlier lies in another year
    // and still counts as yesterday, so calendar days are compared, not elapsed hours.
    const QDateTime newYear = local(2024, 1, 1, 0, 10);
    EXPECT_EQ(Format::dayLabel(local(2023, 12, 31, 23, 50), newYear), u"Hôm qua"_s);
    EXPECT_EQ(Format::shortTime(local(2023, 12, 31, 23, 50), newYear), u"Hôm qua"_s);
    // "Now" is 1 March 2024. The day before is 29 February, which makes 28 February two days back
    // and gives it a written date.
    const QDateTime leapDay = local(2024, 3, 1, 8, 0);
    EXPECT_EQ(Format::dayLabel(local(2024, 2, 29, 8, 0), leapDay), u"Hôm qua"_s);
    EXPECT_EQ(Format::dayLabel(local(2024, 2, 28, 8, 0), leapDay), u"28/02/2024"_s);
}

TEST(Format, DayBoundariesFollowTheGivenZone)
{
    // 16:30 UTC on the 12th is 23:30 in Ho Chi Minh City but already the 13th in Tokyo.
    const QDateTime instant(QDate(2024, 3, 12), QTime(16, 30), Qt::UTC);
    const QTimeZone tokyo("Asia/Tokyo");
    // ASSERT ends the test here when the system has no data for the zone, as the Tokyo results
    // below would then mean nothing.
    ASSERT_TRUE(tokyo.isValid());
    EXPECT_EQ(Format::dayLabel(instant, kNow), u"Hôm qua"_s);
    // The zone applies to both arguments: in Tokyo (UTC+9) the instant is 01:30 on the 13th and
    // kNow is 12:30 on the same day.
    EXPECT_EQ(Format::dayLabel(instant, kNow, tokyo), u"Hôm nay"_s);
    EXPECT_EQ(Format::clock(instant), u"23:30"_s);
    EXPECT_EQ(Format::clock(instant, tokyo), u"01:30"_s);
}

// clock() takes no "now": the date has no effect, hours keep their leading zero, and an invalid
// date gives an empty text.
TEST(Format, Clock)
{
    EXPECT_EQ(Format::clock(local(2024, 3, 5, 21, 5)), u"21:05"_s);
    EXPECT_EQ(Format::clock(local(2024, 3, 5, 9, 5)), u"09:05"_s);
    EXPECT_EQ(Format::clock(local(2020, 1, 1, 0, 0)), u"00:00"_s);
    EXPECT_EQ(Format::clock(QDateTime()), u""_s);
}

TEST(Format, Money)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding to even would
    // give 2. An amount that rounds to zero loses its sign, as -0.4 does. Values beyond the signed
    // 64-bit range stop at its ends: 9223372036854775808 is one above the maximum and shows as
    // ...807, while its negative fits exactly. The rows -123 and -100000 check that no dot follows
    // the minus sign.
    const struct {
        double amount;
        QString expected;
    } cases[] = {
        {0, u"0₫"_s},
        {999, u"999₫"_s},
        {1000, u"1.000₫"_s},
        {1234567, u"1.234.567₫"_s},
        {0.5, u"1₫"_s},
        {2.5, u"3₫"_s},
        {-2.5, u"-3₫"_s},
        {-0.4, u"0₫"_s},
        {-0.0, u"0₫"_s},
        {-123, u"-123₫"_s},
        {-123456, u"-123.456₫"_s},
        {-1234567.5, u"-1.234.568₫"_s},
        {1234.49, u"1.234₫"_s},
        {100000, u"100.000₫"_s},
        {-100000, u"-100.000₫"_s},
        {1e15, u"1.000.000.000.000.000₫"_s},
        // Outside what a price can be: never a crash or undefined behaviour, always a readable text.
        {std::nan(""), u"0₫"_s},
        {inf, u"9.223.372.036.854.775.807₫"_s},
        {-inf, u"-9.223.372.036.854.775.808₫"_s},
        {1e19, u"9.223.372.036.854.775.807₫"_s},
        {-1e19, u"-9.223.372.036.854.775.808₫"_s},
        {9223372036854775808.0, u"9.223.372.036.854.775.807₫"_s},
        {-9223372036854775808.0, u"-9.223.372.036.854.775.808₫"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(Format::money(c.amount), c.expected);
    }
}

TEST(Format, LastPreview)
{
    // A known media type wins over the text, so an image with a caption shows only the label.
    // Types match by exact case: "IMAGE" is not known and falls through to the text, which passes
    // unchanged with its outer spaces. Where there is no text either, the preview is empty.
    const struct {
        const char* name;
        std::optional<QString> type;
        std::optional<QString> text;
        QString expected;
    } cases[] = {
        {"image with caption", u"image"_s, u"Áo size M"_s, u"📷 Hình ảnh"_s},
        {"video", u"video"_s, std::nullopt, u"🎬 Video"_s},
        {"audio", u"audio"_s, u"x"_s, u"🎤 Tin nhắn thoại"_s},
        {"file", u"file"_s, u"bao-gia.pdf"_s, u"📎 Tệp đính kèm"_s},
        {"call", u"call"_s, std::nullopt, u"📞 Cuộc gọi"_s},
        {"type in capitals", u"IMAGE"_s, u"ảnh"_s, u"ảnh"_s},
        {"text type", u"text"_s, u"  Chào shop!  "_s, u"  Chào shop!  "_s},
        {"text type, no text", u"text"_s, std::nullopt, u""_s},
        {"no type, no text", std::nullopt, std::nullopt, u""_s},
        {"no type", std::nullopt, u"Cảm ơn"_s, u"Cảm ơn"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Format::lastPreview(c.type, c.text), c.expected);
    }
}

TEST(Format, ChannelLabel)
{
    // Several keys may share one label, as the three whatsapp keys do. For unknown keys, title
    // case also lowers the remaining letters, so "WHATSAPP" becomes "Whatsapp" and not the known
    // "WhatsApp". An underscore starts a new word but stays in place: "line_oa" gives "Line_Oa".
    const struct {
        std::optional<QString> key;
        QString expected;
    } cases[] = {
        {std::nullopt, u""_s},
        {u""_s, u""_s},
        {u"facebook"_s, u"Facebook"_s},
        {u"whatsapp"_s, u"WhatsApp"_s},
        {u"whatsapp_personal"_s, u"WhatsApp"_s},
        {u"whatsapp_personal_qr"_s, u"WhatsApp"_s},
        {u"telegram"_s, u"Telegram"_s},
        {u"zalobot"_s, u"Zalo Bot"_s},
        {u"zalo_personal"_s, u"Zalo"_s},
        {u"zalo_personal_qr"_s, u"Zalo"_s},
        {u"zalo_oa"_s, u"Zalo OA"_s},
        {u"viber"_s, u"Viber"_s},
        {u"email"_s, u"Email"_s},
        {u"webchat"_s, u"Web Chat"_s},
        {u"casso"_s, u"Casso"_s},
        {u"sepay"_s, u"SePay"_s},
        // Fallbacks: exact matching only, then title case.
        {u"FACEBOOK"_s, u"Facebook"_s},
        {u"WHATSAPP"_s, u"Whatsapp"_s},
        {u" facebook"_s, u" Facebook"_s},
        {u"tiktok"_s, u"Tiktok"_s},
        {u"instagram"_s, u"Instagram"_s},
        {u"tiktok shop"_s, u"Tiktok Shop"_s},
        {u"line_oa"_s, u"Line_Oa"_s},
        {u"đặc biệt"_s, u"Đặc Biệt"_s},
    };
    for (const auto& c : cases) {
        // A missing key is traced as "(none)", which tells it from the empty key in the next row.
        SCOPED_TRACE(c.key.value_or(u"(none)"_s).toStdString());
        EXPECT_EQ(Format::channelLabel(c.key), c.expected);
    }
}
