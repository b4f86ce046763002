/*
 * Checks how the printer store keeps each workspace's printing settings as one JSON document in
 * QSettings. use() loads the document of a workspace id, the setters change the state in memory
 * and write the document back, and the tests look at both sides: the store's getters and the raw
 * bytes under preferencesKey(). A workspace has to be entered before changes are saved. The last
 * test leaves the store aside and checks the printer configuration's own validation.
 */
#include "printing/printerstore.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;

namespace {

PrinterConfig printer(const QString& id, const QString& name = u"Quầy"_s)
{
    return PrinterConfig{id, name, u"192.168.1.50"_s, 9100, PaperWidth::mm58, PrintMode::Text, true};
}

// The order of the members matters: the settings need the folder's path, and the store takes the
// address of the settings and the clock. Destruction runs backwards, so the store goes first and
// the folder last. Every test gets fresh objects and starts with an empty file.
class PrinterStoreTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QSettings settings{folder.filePath(u"prefs.ini"_s), QSettings::IniFormat};
    // The 250 ms make a lost fraction of a second visible: the automatic printing test expects a
    // stored value that ends in .25.
    ManualClock clock{QDateTime(QDate(2026, 12, 17), QTime(8, 0, 0, 250), QTimeZone::utc())};
    PrinterStore store{&settings, clock};

    // Reads the document past the store. Bytes that are missing or do not parse give an empty
    // object, so contains() is then false for any key.
    QJsonObject stored(const QString& workspace = u"w1"_s) const
    {
        return QJsonDocument::fromJson(settings.value(PrinterStore::preferencesKey(workspace)).toByteArray()).object();
    }
    // Writes behind the store's back. What the store has loaded does not change until use() enters
    // the workspace from another one.
    void put(const QByteArray& json, const QString& workspace = u"w1"_s)
    {
        settings.setValue(PrinterStore::preferencesKey(workspace), json);
    }
};

// The unreadable variants further down are made by replacing pieces of these texts, so a change in
// spelling or key order here can turn a replacement into a no-op.
const QByteArray kPrinter = R"({"id":"p1","name":"Bếp","host":"10.0.0.9","port":9100,"paper":80,"mode":"image","cut":false})";
const QByteArray kStore = R"({"name":"Lan","address":"","phone":"","footer":"Hẹn gặp lại"})";
const QByteArray kOptions = R"({"hideHeader":true,"hideDiscount":false,"orderNumberAtEnd":true,"printPaymentQr":true,)"
                            R"("useOrderTime":true,"hidePriceOrderTypes":["dine_in"],"hidePriceOrigins":[],"autoPrintOnPaid":true})";

// Leaves out defaultID, autoSince and allowRemotePrint, which a document may lack. The extra text
// is pasted before the closing brace, so it must begin with a comma; an empty printers text gives
// an empty list.
QByteArray document(const QByteArray& printers, const QByteArray& extra = {})
{
    return "{\"printers\":[" + printers + "],\"store\":" + kStore + ",\"useWorkspaceName\":false,\"options\":" +
           kOptions + ",\"printedIDs\":[\"o1\",\"o2\"]" + extra + "}";
}

TEST_F(PrinterStoreTest, AFirstTimeWorkspaceLoadsTheDefaultsAndWritesOnTheFirstChange)
{
    store.use(u"w1"_s, u"Tiệm Bánh Lan"_s);
    EXPECT_EQ(store.store().footer, u"Cảm ơn quý khách!"_s);
    EXPECT_TRUE(store.useWorkspaceName());
    EXPECT_FALSE(store.allowRemotePrint());
    EXPECT_EQ(store.options(), PrintOptions());
    EXPECT_TRUE(settings.allKeys().isEmpty()) << "entering a workspace writes nothing";

    store.upsert(printer(u"p1"_s));
    const QJsonObject saved = stored();
    // QJsonObject writes its keys in sorted order, which is why the whole compact text can be
    // compared.
    EXPECT_EQ(QJsonDocument(saved["printers"_L1].toArray().first().toObject()).toJson(QJsonDocument::Compact),
              R"({"cut":true,"host":"192.168.1.50","id":"p1","mode":"text","name":"Quầy","paper":58,"port":9100})");
    EXPECT_EQ(saved["defaultID"_L1], u"p1"_s);
    EXPECT_EQ(saved["store"_L1].toObject().keys(), (QStringList{u"address"_s, u"footer"_s, u"name"_s, u"phone"_s}));
    EXPECT_EQ(saved["options"_L1].toObject().size(), 8);
    EXPECT_EQ(saved["options"_L1]["orderNumberAtEnd"_L1], true);
    EXPECT_EQ(saved["useWorkspaceName"_L1], true);
    EXPECT_EQ(saved["printedIDs"_L1], QJsonArray());
    EXPECT_EQ(saved["allowRemotePrint"_L1], false);
    // With automatic printing never switched on there is no start time, and the key is left out
    // altogether.
    EXPECT_FALSE(saved.contains("autoSince"_L1));
    // The stored type matters because a document is read back from bytes only: the last case of
    // the next test stores the same JSON as a string and gets the defaults.
    settings.sync();
    const QSettings reread(folder.filePath(u"prefs.ini"_s), QSettings::IniFormat);
    EXPECT_EQ(reread.value(PrinterStore::preferencesKey(u"w1"_s)).typeId(), QMetaType::QByteArray) << "kept as bytes";
    PrinterStore again(&settings, clock);
    again.use(u"w1"_s, {});
    EXPECT_EQ(again.printers(), store.printers());
}

TEST_F(PrinterStoreTest, ReadsStoredSettingsOrFallsBackToTheDefaults)
{
    put(document(kPrinter, R"(,"defaultID":"p1","autoSince":787622400.5,"allowRemotePrint":true,"other":1)"), u"full"_s);
    put(document(kPrinter), u"lean"_s);
    store.use(u"full"_s, {});
    EXPECT_EQ(store.printers(), (QList<PrinterConfig>{PrinterConfig{u"p1"_s, u"Bếp"_s, u"10.0.0.9"_s, 9100,
                                                                     PaperWidth::mm80, PrintMode::Image, false}}));
    EXPECT_EQ(store.defaultId(), u"p1"_s);
    EXPECT_EQ(store.store().footer, u"Hẹn gặp lại"_s);
    EXPECT_FALSE(store.useWorkspaceName());
    EXPECT_TRUE(store.options().hideHeader);
    EXPECT_EQ(store.printedIds(), (QStringList{u"o1"_s, u"o2"_s}));
    // The stored number counts seconds from the start of 2001 in UTC: 787622400 is 9116 days of
    // 86400 seconds, which leads to 17 December 2025, and the .5 becomes 500 ms.
    EXPECT_EQ(store.autoSince(), QDateTime(QDate(2025, 12, 17), QTime(0, 0, 0, 500), QTimeZone::utc()))
        << "the loaded time replaces the one the switched-on option set";
    EXPECT_TRUE(store.allowRemotePrint());

    // The lean document lacks the optional values, so they must be reset on loading. Otherwise the
    // default printer, start time and remote permission of the workspace before would carry over.
    store.use(u"lean"_s, {});
    EXPECT_EQ(store.defaultId(), std::nullopt);
    EXPECT_EQ(store.autoSince(), std::nullopt);
    EXPECT_FALSE(store.allowRemotePrint());
    EXPECT_EQ(store.printers().size(), 1);

    // The first seven are complete documents with one fault each: a missing list or flag, an
    // unknown paper width, a mode in the wrong case, or a value of the wrong type. A single fault
    // discards the whole document, including the parts that could be read.
    const QByteArray unreadable[] = {
        document(kPrinter).replace(",\"printedIDs\":[\"o1\",\"o2\"]", ""),
        document(QByteArray(kPrinter).replace("80", "57")),
        document(QByteArray(kPrinter).replace("\"image\"", "\"Image\"")),
        document(QByteArray(kPrinter).replace(",\"cut\":false", "")),
        document(kPrinter).replace("\"useWorkspaceName\":false", "\"useWorkspaceName\":\"no\""),
        document(kPrinter, R"(,"autoSince":"2025-12-17T00:00:00Z")"),
        document(kPrinter).replace(R"("footer":"Hẹn gặp lại")", R"("footer":null)"),
        "not json",
    };
    for (const QByteArray& json : unreadable) {
        SCOPED_TRACE(json.toStdString());
        // Entering the good workspace first fills the store again, so the defaults seen below come
        // from this load and not from the round before. It also changes the id, without which
        // use() would not reload.
        store.use(u"full"_s, {});
        put(json, u"bad"_s);
        store.use(u"bad"_s, {});
        EXPECT_TRUE(store.printers().isEmpty());
        EXPECT_EQ(store.options(), PrintOptions());
        EXPECT_TRUE(store.useWorkspaceName());
        EXPECT_TRUE(store.printedIds().isEmpty());
        EXPECT_EQ(settings.value(PrinterStore::preferencesKey(u"bad"_s)).toByteArray(), json) << "left until a change";
    }
    settings.setValue(PrinterStore::preferencesKey(u"text"_s), QString::fromUtf8(document(kPrinter)));
    store.use(u"text"_s, {});
    EXPECT_TRUE(store.printers().isEmpty()) << "only bytes are a stored document";
}

TEST_F(PrinterStoreTest, TheSameIdOnlyRenamesAndNoIdSavesNothing)
{
    put(document(kPrinter));
    store.use(u"w1"_s, u"Lan"_s);
    // The new document has no printers, so a reload would show as an emptied list.
    put(document(""));
    QSignalSpy printers(&store, &PrinterStore::printersChanged);
    store.use(u"w1"_s, u"Lan 2"_s);
    EXPECT_EQ(store.workspaceName(), u"Lan 2"_s);
    EXPECT_EQ(store.printers().size(), 1) << "nothing reloaded";
    EXPECT_EQ(printers.count(), 0);

    // Without an id the printers are cleared and later changes have nowhere to go: the one key
    // keeps exactly the bytes put above.
    store.use(std::nullopt, u""_s);
    EXPECT_TRUE(store.printers().isEmpty());
    store.upsert(printer(u"p9"_s));
    store.setAllowRemotePrint(true);
    EXPECT_EQ(settings.allKeys(), QStringList{PrinterStore::preferencesKey(u"w1"_s)});
    EXPECT_EQ(settings.value(PrinterStore::preferencesKey(u"w1"_s)).toByteArray(), document(""));
}

TEST_F(PrinterStoreTest, UpsertAndRemoveKeepADefault)
{
    store.use(u"w1"_s, {});
    // The first printer added becomes the default, and adding or renaming others leaves that
    // choice alone.
    store.upsert(printer(u"a"_s));
    EXPECT_EQ(store.defaultId(), u"a"_s);
    store.upsert(printer(u"b"_s));
    EXPECT_EQ(store.defaultId(), u"a"_s);
    store.upsert(printer(u"a"_s, u"Đổi tên"_s));
    EXPECT_EQ(store.printers().first().name, u"Đổi tên"_s) << "replaced in place";
    EXPECT_EQ(store.printers().size(), 2);
    EXPECT_EQ(stored()["printers"_L1][0]["name"_L1], u"Đổi tên"_s);

    // An id that no printer has is accepted and kept. As a default is already set, adding c does
    // not replace it; the fallback happens when defaultPrinter() looks the id up.
    store.setDefaultId(u"gone"_s);
    store.upsert(printer(u"c"_s));
    EXPECT_EQ(store.defaultId(), u"gone"_s);
    EXPECT_EQ(store.defaultPrinter()->id, u"a"_s) << "a default that matches nothing falls to the first";

    store.setDefaultId(u"b"_s);
    EXPECT_EQ(store.defaultPrinter()->id, u"b"_s);
    // Removing the default hands the role to the first printer left, here a out of a and c. When
    // the last one goes, the default becomes nullopt and its key leaves the document.
    store.remove(printer(u"b"_s));
    EXPECT_EQ(store.defaultId(), u"a"_s);
    store.remove(printer(u"nothing"_s));
    EXPECT_EQ(store.printers().size(), 2);
    store.remove(printer(u"c"_s));
    store.remove(printer(u"a"_s));
    EXPECT_EQ(store.defaultId(), std::nullopt);
    EXPECT_EQ(store.defaultPrinter(), std::nullopt);
    EXPECT_FALSE(stored().contains("defaultID"_L1));
    EXPECT_EQ(stored()["printers"_L1], QJsonArray());
}

TEST_F(PrinterStoreTest, SwitchingAutomaticPrintingOnRestartsItFromNow)
{
    store.use(u"w1"_s, {});
    PrintOptions options;
    options.autoPrintOnPaid = true;
    store.setOptions(options);
    EXPECT_EQ(store.autoSince(), clock.now());
    // From the start of 2001 to 17 December 2026 are 9481 days, or 819158400 seconds; 8 hours add
    // 28800 and the 250 ms add .25.
    EXPECT_DOUBLE_EQ(stored()["autoSince"_L1].toDouble(), 819187200.25);
    EXPECT_TRUE(stored()["options"_L1]["autoPrintOnPaid"_L1].toBool());

    clock.advance(60s);
    options.autoPrintOnPaid = false;
    store.setOptions(options);
    // The clock has moved on by 60 seconds, so taking them off again gives the time of the first
    // switch-on.
    EXPECT_EQ(store.autoSince(), clock.now().addSecs(-60)) << "switching off keeps it";
    clock.advance(60s);
    options.autoPrintOnPaid = true;
    store.setOptions(options);
    EXPECT_EQ(store.autoSince(), clock.now());
    // The time has to survive the way through a JSON double and back without losing a millisecond.
    EXPECT_EQ(PrinterStore::fromReferenceSeconds(stored()["autoSince"_L1].toDouble()), clock.now());
}

TEST_F(PrinterStoreTest, AnUnchangedAssignmentStillWritesWithoutNotifying)
{
    store.use(u"w1"_s, {});
    QSignalSpy storeChanged(&store, &PrinterStore::storeChanged);
    QSignalSpy optionsChanged(&store, &PrinterStore::optionsChanged);
    // Replaces the document with bytes that do not parse, runs the assignment and looks for the
    // printers key. The key can be back only if the setter wrote the document anew, which makes a
    // write visible although no value changed.
    const auto rewrites = [&](auto assign) {
        put("garbage");
        assign();
        return stored().contains("printers"_L1);
    };
    EXPECT_TRUE(rewrites([&] { store.setStore(store.store()); }));
    EXPECT_TRUE(rewrites([&] { store.setOptions(store.options()); }));
    EXPECT_TRUE(rewrites([&] { store.setUseWorkspaceName(true); }));
    EXPECT_TRUE(rewrites([&] { store.setAllowRemotePrint(false); }));
    EXPECT_TRUE(rewrites([&] { store.setDefaultId(std::nullopt); }));
    EXPECT_EQ(storeChanged.count(), 0);
    EXPECT_EQ(optionsChanged.count(), 0);

    ReceiptStore header = store.store();
    header.phone = u"0905"_s;
    store.setStore(header);
    EXPECT_EQ(storeChanged.count(), 1);
    EXPECT_EQ(stored()["store"_L1]["phone"_L1], u"0905"_s);
}

TEST_F(PrinterStoreTest, TheEffectiveHeaderTakesTheWorkspaceNameForABlankShopName)
{
    store.use(u"w1"_s, u"Tiệm Bánh Lan"_s);
    ReceiptStore header = store.store();
    // A no-break space counts as blank as well. The workspace name is put in by effectiveStore()
    // and does not overwrite the header, whose own text returns once the option is off.
    header.name = u" \t\u00a0"_s;
    store.setStore(header);
    EXPECT_EQ(store.effectiveStore().name, u"Tiệm Bánh Lan"_s);
    EXPECT_EQ(store.effectiveStore().footer, header.footer);
    store.setUseWorkspaceName(false);
    EXPECT_EQ(store.effectiveStore().name, header.name);
    header.name = u"  Lan  "_s;
    store.setStore(header);
    // The option replaces blank names only. A name with visible characters wins and keeps its
    // outer spaces.
    store.setUseWorkspaceName(true);
    EXPECT_EQ(store.effectiveStore().name, u"  Lan  "_s);
}

TEST(PrinterConfig, ValidatesNameHostAndPort)
{
    struct Case {
        QString name;
        QString host;
        int port;
        bool valid;
    };
    // Outer blanks are ignored in name and host, but a space or slash inside a host is refused. A
    // host may have 253 characters and not 254, and ports run from 1 to 65535. In a numeric
    // address each of the four parts goes up to 255 without a leading zero, so .256 and .050 both
    // fail.
    const Case cases[] = {
        {u"Quầy"_s, u"192.168.1.50"_s, 9100, true},
        {u"  Quầy "_s, u" printer.local\t"_s, 1, true},
        {u" \t "_s, u"192.168.1.50"_s, 9100, false},
        {u"Quầy"_s, u""_s, 9100, false},
        {u"Quầy"_s, u"   "_s, 9100, false},
        {u"Quầy"_s, u"192.168.1.0/24"_s, 9100, false},
        {u"Quầy"_s, u"my printer"_s, 9100, false},
        {u"Quầy"_s, QString(253, u'a'), 65535, true},
        {u"Quầy"_s, QString(254, u'a'), 9100, false},
        {u"Quầy"_s, u"10.0.0.1"_s, 0, false},
        {u"Quầy"_s, u"10.0.0.1"_s, 65536, false},
        // Digits and dots only: an IPv4 address or nothing, as no host name is all digits.
        {u"Quầy"_s, u"999.1.1"_s, 9100, false},
        {u"Quầy"_s, u"192.168.1"_s, 9100, false},
        {u"Quầy"_s, u"192.168.1.256"_s, 9100, false},
        {u"Quầy"_s, u"192.168..50"_s, 9100, false},
        {u"Quầy"_s, u"192.168.1.050"_s, 9100, false},
        {u"Quầy"_s, u"0.0.0.0"_s, 9100, true},
        {u"Quầy"_s, u"255.255.255.255"_s, 9100, true},
        {u"Quầy"_s, u"in-1.tiem.vn"_s, 9100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.left(20).toStdString() + " " + std::to_string(c.port));
        PrinterConfig config = printer(u"p"_s);
        config.name = c.name;
        config.host = c.host;
        config.port = c.port;
        EXPECT_EQ(config.isValid(), c.valid);
    }
    EXPECT_EQ(printMode::title(PrintMode::Image), u"Đủ dấu (dạng ảnh)"_s);
    EXPECT_EQ(printMode::title(PrintMode::Text), u"Nhanh (không dấu)"_s);
}

} // namespace
