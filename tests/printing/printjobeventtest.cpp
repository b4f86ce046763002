/*
 * Checks how a print job is decoded from an event name and JSON bytes, and which device it is
 * meant for. fromEvent() gives nothing when the name or one of the two ids is wrong, while faulty
 * optional fields fall back to defaults. The constructor itself limits the copies, so jobs built
 * directly keep the same range as decoded ones.
 */
#include "realtime/printjobevent.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

std::optional<PrintJobEvent> printJob(const QByteArray& data)
{
    return PrintJobEvent::fromEvent(u"print:job"_s, data);
}

TEST(PrintJobEvent, DecodesAJobWithDefaultsAndClampedCopies)
{
    const auto full = printJob(
        R"({"job_id":"j-1","order_id":"o-9","order_number":"DH-009","kind":"kitchen","copies":2.0,)"
        R"("target_device_id":"dev-1","requested_by_name":"Lan","extra":[1]})");
    EXPECT_EQ(full, PrintJobEvent(u"j-1"_s, u"o-9"_s, u"DH-009"_s, u"kitchen"_s, 2, u"dev-1"_s, u"Lan"_s));

    // The two ids must be strings but may be empty. Optional fields of the wrong type count as
    // missing, so a null target becomes nullopt, whereas an empty target stays a target.
    const std::pair<QByteArray, PrintJobEvent> cases[] = {
        {R"({"job_id":"j","order_id":"o"})", PrintJobEvent(u"j"_s, u"o"_s, {}, u"receipt"_s, 1, std::nullopt, {})},
        {R"({"job_id":"","order_id":"","target_device_id":""})",
         PrintJobEvent({}, {}, {}, u"receipt"_s, 1, QString(), {})},
        {R"({"job_id":"j","order_id":"o","order_number":5,"kind":null,"requested_by_name":false,"target_device_id":null})",
         PrintJobEvent(u"j"_s, u"o"_s, {}, u"receipt"_s, 1, std::nullopt, {})},
    };
    for (const auto& [data, job] : cases) {
        SCOPED_TRACE(data.toStdString());
        EXPECT_EQ(printJob(data), job);
    }

    // Whole numbers are brought into the range 1 to 5, so 9 gives 5 and -3 gives 1. Values such as
    // 2.5, "2" and 1e300 are neither rounded nor limited but give the default of 1.
    const std::pair<QByteArray, qint64> copies[] = {
        {"0", 1}, {"-3", 1}, {"9", 5}, {"2.0", 2}, {"2.5", 1}, {"\"2\"", 1}, {"1e300", 1}, {"true", 1}, {"5", 5},
    };
    for (const auto& [value, expected] : copies) {
        SCOPED_TRACE(value.toStdString());
        const auto job = printJob(R"({"job_id":"j","order_id":"o","copies":)" + value + "}");
        ASSERT_TRUE(job);
        EXPECT_EQ(job->copies, expected);
    }
    EXPECT_EQ(PrintJobEvent(u"j"_s, u"o"_s, {}, u"receipt"_s, 7, std::nullopt, {}).copies, 5);
    EXPECT_EQ(PrintJobEvent(u"j"_s, u"o"_s, {}, u"receipt"_s, -1, std::nullopt, {}).copies, 1);
}

TEST(PrintJobEvent, RefusesOtherEventsAndPayloadsWithoutTheTwoIds)
{
    // The event name is compared exactly, so another case or a trailing space is enough to refuse
    // it.
    const std::pair<QString, QByteArray> cases[] = {
        {u"Print:job"_s, R"({"job_id":"j","order_id":"o"})"},
        {u"print:job "_s, R"({"job_id":"j","order_id":"o"})"},
        {u"print:job"_s, R"({"job_id":42,"order_id":"o"})"},
        {u"print:job"_s, R"({"job_id":"j","order_id":null})"},
        {u"print:job"_s, R"({"order_id":"o"})"},
        {u"print:job"_s, R"(["j","o"])"},
        {u"print:job"_s, "null"},
        {u"print:job"_s, "\"j\""},
        {u"print:job"_s, "{"},
    };
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE((name + u' ' + QString::fromUtf8(data)).toStdString());
        EXPECT_EQ(PrintJobEvent::fromEvent(name, data), std::nullopt);
    }
}

} // namespace

namespace {

TEST(PrintJobEvent, IsForEveryDeviceWithoutATargetAndOnlyTheExactOneWithIt)
{
    const auto job = [](std::optional<QString> target) {
        return PrintJobEvent(u"j"_s, u"o"_s, {}, u"receipt"_s, 1, std::move(target), {});
    };
    // Only nullopt means every device; an empty target matches no named one.
    EXPECT_TRUE(job(std::nullopt).isFor(u"dev-1"_s));
    EXPECT_TRUE(job(u"dev-1"_s).isFor(u"dev-1"_s));
    EXPECT_FALSE(job(u"DEV-1"_s).isFor(u"dev-1"_s));
    EXPECT_FALSE(job(QString()).isFor(u"dev-1"_s));
}

} // namespace
