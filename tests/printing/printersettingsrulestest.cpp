/*
 * Checks the rules behind the printer form: which port texts, names and hosts may be saved, what
 * the saved configuration holds, and how rows, the remote footer, origin lists and order kinds
 * come out. The port travels as text beside the configuration, so parsePort() reads it, canSave()
 * judges text and configuration together, and saved() merges the two. The tests call plain
 * functions and share no state.
 */
#include "printing/printersettingsrules.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::printerSettings;

namespace {

// Both defaults pass canSave(), so a case that varies one input is refused for that input alone.
PrinterConfig edited(const QString& name = u"Quầy"_s, const QString& host = u"192.168.1.50"_s)
{
    PrinterConfig printer = newPrinter();
    printer.name = name;
    printer.host = host;
    return printer;
}

TEST(PrinterSettingsRules, PortTextDecidesWhetherThePrinterSaves)
{
    struct Case {
        QString text;
        std::optional<qint64> parsed;
        bool canSave;
        int savedPort;
    };
    // Parsing and range checking are separate steps: "65536" parses to 65536 and is refused
    // afterwards, while "80a" gives no number at all. The largest qint64 still parses; one more
    // overflows and gives nullopt.
    const Case cases[] = {
        {u"9100"_s, 9100, true, 9100},
        {u"65535"_s, 65535, true, 65535},
        {u"+80"_s, 80, true, 80},
        {u"0080"_s, 80, true, 80},
        {u"1"_s, 1, true, 1},
        {u""_s, std::nullopt, false, 0},
        {u"0"_s, 0, false, 0},
        {u"65536"_s, 65536, false, 0},
        {u"-1"_s, -1, false, 0},
        {u"8 0"_s, std::nullopt, false, 0},
        {u" 80"_s, std::nullopt, false, 0},
        {u"80a"_s, std::nullopt, false, 0},
        {u"+"_s, std::nullopt, false, 0},
        {u"٨٠"_s, std::nullopt, false, 0}, // Arabic-Indic digits are digits, but not ASCII ones
        {u"9223372036854775807"_s, 9223372036854775807LL, false, 0},
        {u"9223372036854775808"_s, std::nullopt, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(parsePort(c.text), c.parsed);
        EXPECT_EQ(canSave(edited(), c.text), c.canSave);
        // The 0 in the refused rows is not compared, as saved() is called just for texts that
        // canSave() accepts.
        if (c.canSave) {
            EXPECT_EQ(saved(edited(), c.text).port, c.savedPort);
        }
    }
}

TEST(PrinterSettingsRules, NameAndHostAsTypedDecideTooAndTheHostIsSavedTrimmed)
{
    struct Case {
        QString name;
        QString host;
        bool canSave;
    };
    const Case cases[] = {
        {u"Quầy"_s, u"192.168.1.50"_s, true},
        {u"  "_s, u"192.168.1.50"_s, false},
        {u""_s, u"192.168.1.50"_s, false},
        {u"Quầy"_s, u"  192.168.1.50 \t"_s, true},
        {u"Quầy"_s, u"192.168 .1.50"_s, false},
        {u"Quầy"_s, u"192.168.1.50/24"_s, false},
        {u"Quầy"_s, u""_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + u'|' + c.host).toStdString());
        EXPECT_EQ(canSave(edited(c.name, c.host), u"9100"_s), c.canSave);
    }
    const PrinterConfig result = saved(edited(u" Quầy "_s, u"  192.168.1.50 \t"_s), u"9100"_s);
    EXPECT_EQ(result.host, u"192.168.1.50"_s);
    EXPECT_EQ(result.name, u" Quầy "_s) << "the name is kept as typed";
}

TEST(PrinterSettingsRules, ANewPrinterHasAFreshUpperCaseIdAndTheDefaults)
{
    const PrinterConfig a = newPrinter();
    // 36 characters is the length of a UUID written with its 4 hyphens and without braces.
    EXPECT_EQ(a.id.size(), 36);
    EXPECT_EQ(a.id, a.id.toUpper());
    EXPECT_NE(a.id, newPrinter().id);
    EXPECT_EQ(a, (PrinterConfig{a.id, {}, {}, 9100, PaperWidth::mm80, PrintMode::Image, true}));
}

TEST(PrinterSettingsRules, RowLinesAndFooters)
{
    EXPECT_EQ(printerLine(PrinterConfig{u"p"_s, u"Quầy"_s, u"192.168.1.50"_s, 9100, PaperWidth::mm80, PrintMode::Image, true}),
              u"192.168.1.50:9100 · 80mm · đủ dấu"_s);
    EXPECT_EQ(printerLine(PrinterConfig{u"p"_s, u"Bếp"_s, u"bep.lan"_s, 65535, PaperWidth::mm58, PrintMode::Text, true}),
              u"bep.lan:65535 · 58mm · nhanh"_s);
    EXPECT_TRUE(remoteFooter(false, true).startsWith(u"Bật để máy này"_s));
    EXPECT_TRUE(remoteFooter(true, true).startsWith(u"Máy này nhận lệnh in từ web"_s));
    EXPECT_TRUE(remoteFooter(true, false).startsWith(u"Đang bật nhưng chưa có máy in"_s));
}

TEST(PrinterSettingsRules, OriginsParseAndKindToggles)
{
    // Pieces are trimmed and empty ones dropped, but case and duplicates stay, so the third text
    // gives a, a, A. A line break is not trimmed, unlike with QString::trimmed().
    const std::pair<QString, QStringList> origins[] = {
        {u" GrabFood , ,shopeefood ,,"_s, {u"GrabFood"_s, u"shopeefood"_s}},
        {u""_s, {}},
        {u"a,\u00A0a\t,A"_s, {u"a"_s, u"a"_s, u"A"_s}},
        {u"x\n, y"_s, {u"x\n"_s, u"y"_s}},
    };
    for (const auto& [text, parsed] : origins) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(parseOrigins(text), parsed);
    }
    EXPECT_EQ(originsText(parseOrigins(u" GrabFood , ,shopeefood ,,"_s)), u"GrabFood, shopeefood"_s);

    const QStringList kinds{u"dine_in"_s, u"pickup"_s, u"dine_in"_s};
    // Switching off removes both copies of dine_in. Switching on appends, so the kind returns
    // behind pickup and not at its old first place.
    EXPECT_EQ(toggledKind(kinds, u"dine_in"_s, false), QStringList{u"pickup"_s});
    EXPECT_EQ(toggledKind(toggledKind(kinds, u"dine_in"_s, false), u"dine_in"_s, true),
              (QStringList{u"pickup"_s, u"dine_in"_s}));
    EXPECT_EQ(toggledKind({}, u"delivery"_s, true), QStringList{u"delivery"_s});
}

} // namespace
