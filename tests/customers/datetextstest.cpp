/*
 * Checks the text forms of two kinds of customer date: a plain day, and a day with a wall-clock
 * time. Each table row gives a text, the zone to read it in and the expected moment, or nullopt
 * where the text has to be refused. A value that parses is written back to text in the same zone,
 * so reading and writing are held to one another. Santiago supplies the hard case, a day whose
 * midnight does not exist.
 */
#include "customers/customfielddate.h"
#include "customers/optiondatetime.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

const QTimeZone saigon("Asia/Ho_Chi_Minh");
// Chile moves its clocks at midnight: 8 September 2024 starts at 01:00.
const QTimeZone santiago("America/Santiago");

// Takes wall-clock parts that exist in the zone, so the Santiago rows spell out 01:00 or later for
// 8 September rather than midnight.
QDateTime at(int y, int mo, int d, int h, int mi, const QTimeZone& zone)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), zone);
}

TEST(CustomFieldDate, ReadsTheFirstTenCharactersAsALocalDay)
{
    // An id missing from the system's zone data gives an invalid QTimeZone, which would make the
    // expected moments meaningless, so the test stops here.
    ASSERT_TRUE(saigon.isValid());
    ASSERT_TRUE(santiago.isValid());
    const struct {
        const char* text;
        const QTimeZone* zone;
        std::optional<QDateTime> expected;
    } cases[] = {
        {"2024-05-01", &saigon, at(2024, 5, 1, 0, 0, saigon)},
        {"2024-05-01T08:00:00Z", &saigon, at(2024, 5, 1, 0, 0, saigon)},
        {"2024-05-01 và hơn nữa", &santiago, at(2024, 5, 1, 0, 0, santiago)},
        {"2024-09-08", &santiago, at(2024, 9, 8, 1, 0, santiago)},
        {"01/05/2024", &saigon, std::nullopt},
        {"2024", &saigon, std::nullopt},
        {"2024-02-30", &saigon, std::nullopt},
        {"２０２４-05-01", &saigon, std::nullopt},
        {"", &saigon, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = CustomFieldDate::parse(QString::fromUtf8(c.text), *c.zone);
        EXPECT_EQ(parsed, c.expected);
        if (parsed) {
            // left(10) cuts the decoded text, so the row with trailing words is compared with
            // 2024-05-01 alone. The Santiago day that starts at 01:00 also has to come back as
            // 2024-09-08.
            EXPECT_EQ(CustomFieldDate::string(*parsed, *c.zone), QString::fromUtf8(c.text).left(10));
        }
    }
    // The system zone is the default: the tests run in Asia/Ho_Chi_Minh.
    EXPECT_EQ(CustomFieldDate::parse(u"2024-05-01"_s), at(2024, 5, 1, 0, 0, saigon));
    // 17:00 UTC on 30 April is 00:00 on 1 May at UTC+7: the day written is the zone's, not the one
    // held in the value.
    EXPECT_EQ(CustomFieldDate::string(QDateTime(QDate(2024, 4, 30), QTime(17, 0), QTimeZone::utc())), u"2024-05-01"_s);
}

TEST(OptionDateTime, ReadsWallClockTimeAndIgnoresSecondsAndZones)
{
    // An offset in the text does not shift the time: 10:30:59.123+07:00 read for Santiago is 10:30
    // there. The impossible hour 25:00 falls back to the start of the day, while 00:30 in
    // Santiago's skipped hour moves on to 01:30.
    const struct {
        const char* text;
        const QTimeZone* zone;
        std::optional<QDateTime> expected;
        QString stored;
        QString shown;
    } cases[] = {
        {"2024-05-01", &saigon, at(2024, 5, 1, 0, 0, saigon), u"2024-05-01T00:00"_s, u"00:00 01/05/2024"_s},
        {"2024-05-01T10:30:59.123+07:00", &santiago, at(2024, 5, 1, 10, 30, santiago), u"2024-05-01T10:30"_s,
         u"10:30 01/05/2024"_s},
        {"2024-05-01T10:30:00Z", &saigon, at(2024, 5, 1, 10, 30, saigon), u"2024-05-01T10:30"_s,
         u"10:30 01/05/2024"_s},
        {"2024-05-01T14:05", &saigon, at(2024, 5, 1, 14, 5, saigon), u"2024-05-01T14:05"_s, u"14:05 01/05/2024"_s},
        {"2024-05-01T25:00", &saigon, at(2024, 5, 1, 0, 0, saigon), u"2024-05-01T00:00"_s, u"00:00 01/05/2024"_s},
        {"2024-09-08T00:30", &santiago, at(2024, 9, 8, 1, 30, santiago), u"2024-09-08T01:30"_s,
         u"01:30 08/09/2024"_s},
        {"2024-09-08", &santiago, at(2024, 9, 8, 1, 0, santiago), u"2024-09-08T01:00"_s, u"01:00 08/09/2024"_s},
        {"10:30 01/05/2024", &saigon, std::nullopt, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = OptionDateTime::parse(QString::fromUtf8(c.text), *c.zone);
        EXPECT_EQ(parsed, c.expected);
        if (!parsed)
            continue;
        EXPECT_EQ(OptionDateTime::string(*parsed, *c.zone), c.stored);
        EXPECT_EQ(OptionDateTime::display(*parsed, *c.zone), c.shown);
        // This also holds for a time that was moved: 2024-09-08T01:30 lies past the skipped hour,
        // so a second reading leaves it alone.
        EXPECT_EQ(OptionDateTime::parse(c.stored, *c.zone), parsed) << "a stored text reads back";
    }
}

} // namespace
