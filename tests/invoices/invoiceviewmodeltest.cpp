// The invoice sheet's model over an in-memory MISA service: suggestions, lines and totals, the submit
// checks, the tax-code lookup and the idempotent submit.

#include "api/apierror.h"
#include "fakes/reportcapture.h"
#include "invoices/invoiceviewmodel.h"
#include "memorymisaservice.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::ReportCapture;
using marovelle::testing::await;
using marovelle::testing::MemoryMisaService;

namespace {

// Runs InvoiceViewModel over MemoryMisaService, whose reply functions and gates decide what is
// answered and when, and whose recorded calls show what was asked. Tables about lines, totals and
// blockers build a fresh model for each case. The load, lookup and submit tests keep the fixture's
// model, because they check what carries over from one call to the next. Signal spies and captured
// reports cover what the sheet is told and in which order.
constexpr double inf = std::numeric_limits<double>::infinity();
// NaN answers false to every ordering comparison, so a check such as price < 0 would let it
// through; it needs cases of its own beside infinity.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The default rate of 10 lets items made without one share an invoice, as lines of mixed rates
// block the submit. The name comes before the code here, the reverse of their order in MisaItem.
MisaItem item(const QString& id, const QString& name, std::optional<QString> code = {}, double price = 10000,
              double vat = 10)
{
    return MisaItem{id, std::move(code), name, u"cái"_s, price, vat, std::nullopt};
}

constexpr auto Personal = InvoiceBuyer::Kind::Personal;
constexpr auto Business = InvoiceBuyer::Kind::Business;

// Fields left out are empty strings, which is a valid id card for a personal buyer but a blocker
// for the tax id and company of a business.
InvoiceBuyer buyerOf(InvoiceBuyer::Kind kind, const QString& name, const QString& idCard = {},
                     const QString& taxId = {}, const QString& company = {})
{
    InvoiceBuyer buyer;
    buyer.type = kind;
    buyer.name = name;
    buyer.idCard = idCard;
    buyer.taxId = taxId;
    buyer.companyName = company;
    return buyer;
}

// The leading true marks the company as found; the case for an unknown code builds its TaxLookup
// by hand. Fields left out are absent, which the hint treats differently from an empty string.
TaxLookup found(std::optional<QString> name = {}, std::optional<QString> address = {},
                std::optional<QString> email = {}, std::optional<QString> phone = {},
                std::optional<QString> statusCode = {}, std::optional<QString> activeStatus = {})
{
    return TaxLookup{true, name, address, email, phone, statusCode, activeStatus};
}

// Gives each test a model with a customer, a padded name and a phone, but no channel: a test that
// needs one calls load() first. A model tester watches the line model all the while.
class InvoiceModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The items differ where the tests need it: i3 has no code and a capital Đ, and i4 has the
        // only 8 % rate and a price whose VAT does not come out even.
        service.items = {item(u"i1"_s, u"Bánh mì thịt"_s, u"BM01"_s), item(u"i2"_s, u"Trà đá"_s, u"TD"_s),
                         item(u"i3"_s, u"Cà phê sữa ĐÁ"_s), item(u"i4"_s, u"Bánh bông lan"_s, u"BL"_s, 12345, 8)};
        // The spaces around the name are deliberate: SubmitIsIdempotent checks that the request
        // carries it trimmed while the model keeps it as typed.
        model = std::make_unique<InvoiceViewModel>(service, u"c-1"_s, u"cu-1"_s, u"  Chị Lan "_s, QString(),
                                                   u"0901"_s);
        // In Fatal mode, rows changed without the matching model signals abort the run at the
        // faulty change, even in tests that do not look at the rows.
        tester = std::make_unique<QAbstractItemModelTester>(model->lineModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    // Keeps the order of the list, so comparing ids also checks the order of the suggestions.
    QStringList ids(const QList<MisaItem>& items) const
    {
        QStringList out;
        for (const auto& i : items)
            out.append(i.id);
        return out;
    }

    // A model with a channel, a name and one line at 10 %, ready to submit.
    void makeReady()
    {
        // load() brings the channel and the constructor brought the name, so one line is all that
        // is left. The assertion below returns from this helper only; the test that called it goes
        // on.
        await(model->load());
        model->add(service.items[0]);
        ASSERT_TRUE(model->canSubmit()) << model->blockerText().toStdString();
    }

    // Starts from the current buyer, so name, phone, e-mail and address stay. The company is
    // overwritten even when the argument is left out, which empties it.
    void setBusiness(const QString& taxId, const QString& company = QString())
    {
        InvoiceBuyer buyer = model->buyer();
        buyer.type = InvoiceBuyer::Kind::Business;
        buyer.taxId = taxId;
        buyer.companyName = company;
        model->setBuyer(buyer);
    }

    // Members are destroyed in reverse order: the tester goes before the model it watches, and the
    // model before the service it was given. Keep this order when adding members.
    MemoryMisaService service;
    std::unique_ptr<InvoiceViewModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(InvoiceModel, LoadPicksTheFirstChannelAndFoldsTheCatalogue)
{
    // Connected before the load, to prove that a whole load announces the suggestions once.
    QSignalSpy suggestions(model.get(), &InvoiceViewModel::filteredItemsChanged);
    await(model->load());
    EXPECT_EQ(model->channelId(), u"ch-1"_s);
    EXPECT_EQ(service.itemCalls, QStringList{u"ch-1"_s});
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(suggestions.size(), 1);

    // Created after the successful load, so the single entry expected below belongs to the failed
    // one.
    ReportCapture reports;
    service.failChannels = [] { throw APIError(500, u"Máy chủ bận"_s); };
    await(model->load());
    EXPECT_EQ(model->errorMessage(), u"Không tải được danh mục MISA: Máy chủ bận"_s);
    EXPECT_EQ(model->items().size(), 4); // what was loaded stays
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries()[0].extras.value(u"where"_s), u"InvoiceViewModel.load"_s);
}

TEST_F(InvoiceModel, SuggestionsFoldCaseAndAccents)
{
    await(model->load());
    // Query and item are folded alike: "BANH" finds "Bánh", and "bánh mì" still finds its item.
    // The letter đ has no Unicode decomposition, so stripping accents alone would leave it; it
    // needs its own step for "da" to find "Trà đá" and "sữa ĐÁ". A blank query suggests nothing
    // rather than the whole catalogue.
    const struct {
        const char* name;
        QString search;
        QStringList ids;
    } cases[] = {
        {"blank query", u" \t "_s, {}},
        {"accents and case, spaces around", u"  BANH "_s, {u"i1"_s, u"i4"_s}},
        {"đ folds to d", u"da"_s, {u"i2"_s, u"i3"_s}},
        {"typed with accents", u"bánh mì"_s, {u"i1"_s}},
        {"by code only", u"bm0"_s, {u"i1"_s}},
        {"code TD, not in any name", u"td"_s, {u"i2"_s}},
        {"nothing", u"phở"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->setItemSearch(c.search);
        EXPECT_EQ(ids(model->filteredItems()), c.ids);
    }

    // All 31 names match "banh so", one more than the list shows. The last one kept is m29, so the
    // cut takes the first thirty in catalogue order and drops m30.
    QList<MisaItem> many;
    for (int i = 0; i < 31; ++i)
        many.append(item(u"m%1"_s.arg(i), u"Bánh số %1"_s.arg(i)));
    service.items = many;
    await(model->load());
    model->setItemSearch(u"banh so"_s);
    const auto first30 = model->filteredItems();
    ASSERT_EQ(first30.size(), 30);
    EXPECT_EQ(first30.last().id, u"m29"_s);
    // Exactly at the limit nothing is dropped. The search is not set again: it outlives the
    // reload, and the suggestions are worked out anew from it.
    service.items = many.mid(0, 30);
    await(model->load());
    EXPECT_EQ(model->filteredItems().size(), 30);
}

TEST_F(InvoiceModel, LineEditsKeepLinesSane)
{
    const MisaItem bread = service.items[0];
    // A line is found by item id: adding the same item again raises its quantity and keeps an
    // edited price. Bad numbers are treated differently by field: a quantity of 0 or less removes
    // the line and a non-finite one is ignored, while a negative or non-finite price becomes 0.
    const struct {
        const char* name;
        std::function<void(InvoiceViewModel&)> edit;
        QList<QPair<double, double>> lines; // quantity, unit price of each line
    } cases[] = {
        {"added twice", [&](auto& m) { m.add(bread); m.add(bread); }, {{2, 10000}}},
        {"a changed price stays when added again",
         [&](auto& m) { m.add(bread); m.setUnitPrice(u"i1"_s, 9000); m.add(bread); }, {{2, 9000}}},
        {"quantity 0 removes", [&](auto& m) { m.add(bread); m.setQuantity(u"i1"_s, 0); }, {}},
        {"negative quantity removes", [&](auto& m) { m.add(bread); m.setQuantity(u"i1"_s, -1); }, {}},
        {"fractional quantity", [&](auto& m) { m.add(bread); m.setQuantity(u"i1"_s, 2.5); }, {{2.5, 10000}}},
        {"unknown id", [&](auto& m) { m.add(bread); m.setQuantity(u"x"_s, 3); m.setUnitPrice(u"x"_s, 1); }, {{1, 10000}}},
        {"infinite quantity ignored", [&](auto& m) { m.add(bread); m.setQuantity(u"i1"_s, inf); }, {{1, 10000}}},
        {"NaN quantity ignored", [&](auto& m) { m.add(bread); m.setQuantity(u"i1"_s, nan); }, {{1, 10000}}},
        {"negative price is 0", [&](auto& m) { m.add(bread); m.setUnitPrice(u"i1"_s, -5); }, {{1, 0}}},
        {"NaN price is 0", [&](auto& m) { m.add(bread); m.setUnitPrice(u"i1"_s, nan); }, {{1, 0}}},
        {"infinite price is 0", [&](auto& m) { m.add(bread); m.setUnitPrice(u"i1"_s, inf); }, {{1, 0}}},
        {"remove", [&](auto& m) { m.add(bread); m.remove(u"i1"_s); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InvoiceViewModel fresh(service, u"c-1"_s, std::nullopt, u"Lan"_s, {}, {});
        // The fixture's tester watches another model, so each fresh one gets its own; the edits
        // here insert, change and remove rows.
        QAbstractItemModelTester check(fresh.lineModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        c.edit(fresh);
        QList<QPair<double, double>> lines;
        for (const auto& line : fresh.lines())
            lines.append({line.quantity, line.unitPrice});
        EXPECT_EQ(lines, c.lines);
        // One infinite or NaN value stored in a line would spread through the sum to the total.
        EXPECT_TRUE(std::isfinite(fresh.totals().total));
    }
}

TEST_F(InvoiceModel, TotalsRoundLinesAndTruncateVAT)
{
    // The line amount is rounded first: 1.5 × 3333 = 4999.5 becomes 5000. VAT is then taken from
    // that rounded amount and truncated: 10 % of 5000 is 500, where 499.95 would have given 499.
    // Truncation is done line by line, so two lines of 12345 give 1234 + 1234 = 2468, not the 2469
    // that 10 % of 24690 would give.
    const struct {
        const char* name;
        QList<InvoiceLine> lines;
        InvoiceTotals totals;
    } cases[] = {
        {"4999.5 rounds up", {{u"a"_s, {}, {}, {}, 1.5, 3333, 10}}, {5000, 500, 5500}},
        {"1234.5 VAT truncated", {{u"a"_s, {}, {}, {}, 1, 12345, 10}}, {12345, 1234, 13579}},
        {"each line truncated before the sum", {{u"a"_s, {}, {}, {}, 1, 12345, 10}, {u"b"_s, {}, {}, {}, 1, 12345, 10}},
         {24690, 2468, 27158}},
        {"no lines", {}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InvoiceViewModel fresh(service, u"c-1"_s, std::nullopt, u"Lan"_s, {}, {});
        for (const auto& line : c.lines) {
            // add() starts the line at quantity 1 and setQuantity puts in the real one. The ids
            // within a case must differ, or the second add would raise the first line instead of
            // making another.
            fresh.add(MisaItem{line.id, {}, line.id, {}, line.unitPrice, line.vatRate, {}});
            fresh.setQuantity(line.id, line.quantity);
        }
        EXPECT_EQ(fresh.totals(), c.totals);
    }
}

TEST_F(InvoiceModel, BlockersComeInOrder)
{
    const MisaItem at10 = service.items[0];
    const MisaItem at8 = service.items[3];
    // Several cases break more than one rule, and the text shows which is checked first: without
    // channel, name and lines, the channel is named; with a bad tax id and no company, the tax id
    // is. The id card is checked by length alone, so twelve letters pass, and for a personal buyer
    // only, so a business passes with "1".
    const struct {
        const char* name;
        bool channel;
        InvoiceBuyer buyer;
        QList<MisaItem> items;
        QString blocker;
    } cases[] = {
        {"no channel before no name", false, InvoiceBuyer{}, {}, u"Chưa có kênh MISA đang hoạt động"_s},
        {"blank name", true, buyerOf(Personal, u" \t"_s), {at10}, u"Nhập tên người mua"_s},
        {"card of 11", true, buyerOf(Personal, u"Lan"_s, u"01234567890"_s), {at10},
         u"CCCD phải đủ 12 số (hoặc để trống)"_s},
        {"business with a bad tax id and no company", true,
         buyerOf(Business, u"Lan"_s, {}, u"12345"_s), {at10}, u"Mã số thuế phải gồm 10 hoặc 13 số"_s},
        {"business with a blank company", true,
         buyerOf(Business, u"Lan"_s, {}, u"0101243150"_s, u"  "_s), {at10}, u"Nhập tên đơn vị"_s},
        {"no lines", true, buyerOf(Personal, u"Lan"_s), {}, u"Chọn ít nhất 1 hàng hóa"_s},
        {"mixed rates", true, buyerOf(Personal, u"Lan"_s), {at10, at8}, u"Các dòng phải cùng thuế suất GTGT"_s},
        {"card of 12 letters passes", true, buyerOf(Personal, u"Lan"_s, u"abcdefghijkl"_s),
         {at10}, QString()},
        {"business passes", true,
         buyerOf(Business, u"Lan"_s, u"1"_s, u"0101243150-001"_s, u"Cty"_s), {at10}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is empty at first and setBuyer replaces the whole buyer, so the blocker depends
        // on the case alone.
        InvoiceViewModel fresh(service, u"c-1"_s, std::nullopt, QString(), {}, {});
        // Sets the channel directly; no load is needed, as the items are added from the case and
        // not from the catalogue.
        if (c.channel)
            fresh.setChannelId(u"ch-1"_s);
        fresh.setBuyer(c.buyer);
        for (const auto& i : c.items)
            fresh.add(i);
        EXPECT_EQ(fresh.blockerText(), c.blocker);
        // The text and the flag must agree: an empty blocker means the invoice can be submitted.
        EXPECT_EQ(fresh.canSubmit(), c.blocker.isEmpty());
    }
    // The quantity check comes next: only a line below 1 that survives reaches it, which setQuantity never
    // leaves behind.

    // Last, a unit price beyond the highest, as a slip of the keyboard would type it; the highest passes.
    InvoiceViewModel priced(service, u"c-1"_s, std::nullopt, QString(), {}, {});
    priced.setChannelId(u"ch-1"_s);
    priced.setBuyer(buyerOf(Personal, u"Lan"_s));
    priced.add(at10);
    // Read with dots as thousands separators, this is 99,999,999,999,999, a thousand times the
    // order of the limit. The price is stored as typed and stops the submit, rather than being
    // lowered without a word.
    priced.setUnitPriceText(at10.id, u"99.999.999.999.999"_s);
    EXPECT_EQ(priced.blockerText(), u"Đơn giá tối đa 99.999.999.999₫"_s);
    EXPECT_FALSE(priced.canSubmit());
    // The limit itself is allowed, so the comparison must be strict.
    priced.setUnitPrice(at10.id, InvoiceViewModel::maxUnitPrice);
    EXPECT_TRUE(priced.canSubmit());
}

TEST_F(InvoiceModel, TheIdCardCountsCharactersAsTheUserSeesThem)
{
    const QString blocked = u"CCCD phải đủ 12 số (hoặc để trống)"_s;
    // QString::size() counts UTF-16 code units and would refuse the first case, so the check has
    // to count whole characters, each base letter together with its combining marks. The last
    // case, 33 units but 11 characters, shows that longer text does not get by on its units.
    const struct {
        const char* name;
        QString card;
        QString blocker;
    } cases[] = {
        // "ệ" as "e" with two combining marks: 36 UTF-16 code units, 12 characters.
        {"12 decomposed characters", QString(u"e\u0323\u0302"_s).repeated(12), QString()},
        {"12 digits", u"012345678901"_s, QString()},
        {"11 digits", u"01234567890"_s, blocked},
        {"13 digits", u"0123456789012"_s, blocked},
        {"11 decomposed characters", QString(u"e\u0323\u0302"_s).repeated(11), blocked},
    };
    const MisaItem item = service.items[0];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InvoiceViewModel fresh(service, u"c-1"_s, std::nullopt, QString(), {}, {});
        fresh.setChannelId(u"ch-1"_s);
        fresh.setBuyer(buyerOf(Personal, u"Lan"_s, c.card));
        fresh.add(item);
        EXPECT_EQ(fresh.blockerText(), c.blocker);
    }
}

TEST_F(InvoiceModel, TaxIds)
{
    // Accepted are 10 digits, 13 digits, or 10 digits, one dash and 3 digits, with white space
    // around them ignored. Removing dashes before counting would not do: "010124315-0001" and
    // "0101243150--001" both hold 13 digits, yet are refused for where the dash stands or how many
    // there are.
    const struct {
        QString text;
        bool valid;
    } cases[] = {
        {u"0101243150"_s, true},      {u"0101243150001"_s, true}, {u"0101243150-001"_s, true},
        {u" \t0101243150 "_s, true},  {u"010124315"_s, false},    {u"01012431500"_s, false},
        {u"010124315000"_s, false},   {u"010124315-0001"_s, false}, {u"01012431AB"_s, false},
        {u"0101243150--001"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(InvoiceViewModel::isValidTaxId(c.text), c.valid);
    }
}

TEST_F(InvoiceModel, LookupHintsAndFills)
{
    await(model->load());
    // The hint shows a dash for an absent name but nothing for an empty one, and neither replaces
    // the typed company. Status "03" warns, while "00" or no status does not. E-mail is filled
    // only when empty, and the phone stays 0901 even where the reply has 0222, since the buyer
    // already has one.
    const struct {
        const char* name;
        TaxLookup reply;
        QString email; // typed before the lookup
        QString hint;
        bool warning;
        QString company;
        QString address;
        QString expectedEmail;
        QString phone;
    } cases[] = {
        {"active", {true, u"Cty A"_s, u"1 Huế"_s, u"a@x.vn"_s, u"0222"_s, u"00"_s, u"Đang hoạt động"_s}, {},
         u"Đã điền: Cty A · Đang hoạt động"_s, false, u"Cty A"_s, u"1 Huế"_s, u"a@x.vn"_s, u"0901"_s},
        {"no status code, typed e-mail kept", found(u"Cty B"_s, {}, u"b@x.vn"_s), u"me@x.vn"_s, u"Đã điền: Cty B"_s,
         false, u"Cty B"_s, QString(), u"me@x.vn"_s, u"0901"_s},
        {"inactive", found({}, {}, {}, {}, u"03"_s, u"Ngừng hoạt động"_s), {},
         u"Đã điền: — · Ngừng hoạt động — kiểm tra lại trước khi xuất hóa đơn"_s, true, u"typed"_s, QString(),
         QString(), u"0901"_s},
        {"empty name adds nothing", found(u""_s), {}, u"Đã điền: "_s, false, u"typed"_s,
         QString(), QString(), u"0901"_s},
        {"not found", TaxLookup{false, u"ignored"_s, {}, {}, {}, {}, {}}, {}, u"Không tìm thấy doanh nghiệp với mã số thuế này — hãy nhập tay."_s,
         true, u"typed"_s, QString(), QString(), u"0901"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one model, so company, e-mail and address are put back first; otherwise
        // a value filled by one case would pass for the result of the next.
        setBusiness(u" 0101243150 "_s, u"typed"_s);
        InvoiceBuyer buyer = model->buyer();
        buyer.email = c.email;
        buyer.address.clear();
        model->setBuyer(buyer);
        service.lookupReply = [&](const QString&) { return c.reply; };
        await(model->lookupTaxCode());
        // The service gets the code without its spaces, together with the channel chosen by
        // load().
        EXPECT_EQ(service.lookups.last(), qMakePair(u"ch-1"_s, u"0101243150"_s));
        ASSERT_TRUE(model->lookupHint());
        EXPECT_EQ(model->lookupHint()->text, c.hint);
        EXPECT_EQ(model->lookupHint()->warning, c.warning);
        EXPECT_EQ(model->buyer().companyName, c.company);
        EXPECT_EQ(model->buyer().address, c.address);
        EXPECT_EQ(model->buyer().email, c.expectedEmail);
        EXPECT_EQ(model->buyer().phone, c.phone);
        EXPECT_EQ(model->buyer().taxId, u" 0101243150 "_s); // the trimmed code is not written back
        EXPECT_FALSE(model->isLookingUp());
    }
}

TEST_F(InvoiceModel, LookupRefusesAndDropsStaleReplies)
{
    // No channel, then an invalid tax id: nothing at all.
    setBusiness(u"0101243150"_s);
    await(model->lookupTaxCode());
    await(model->load());
    setBusiness(u"12345"_s);
    await(model->lookupTaxCode());
    EXPECT_TRUE(service.lookups.isEmpty());

    // One lookup at a time; the reply for a tax id the member has since changed fills nothing.
    setBusiness(u"0101243150"_s);
    // Holds the first lookup at the service, so that the second call and the change of tax id
    // below fall between its request and its reply.
    service.lookupGate.close();
    service.lookupReply = [](const QString&) { return found(u"Cty cũ"_s, u"Địa chỉ cũ"_s); };
    QSignalSpy hints(model.get(), &InvoiceViewModel::lookupHintChanged);
    auto running = model->lookupTaxCode();
    // Awaited while the gate is closed: it has to return at once instead of queueing behind the
    // first, or this line would not finish.
    await(model->lookupTaxCode());
    EXPECT_EQ(service.lookups.size(), 1);
    EXPECT_TRUE(model->isLookingUp());
    setBusiness(u"0312345678"_s);
    service.lookupGate.open();
    await(std::move(running));
    // A dropped reply must still end the lookup; otherwise the busy state would remain and block
    // the one that follows.
    EXPECT_FALSE(model->isLookingUp());
    EXPECT_EQ(model->buyer().companyName, QString());
    // No signal at all: the stale reply sets no hint, not even one that says it was dropped.
    EXPECT_EQ(hints.size(), 0);

    // A failure shows in the hint and leaves errorMessage alone.
    ReportCapture reports;
    // The tax id is now 0312345678, which is valid, so this lookup does reach the service and
    // fails there.
    service.lookupReply = [](const QString&) -> TaxLookup { throw APIError(502, u"MISA không phản hồi"_s); };
    await(model->lookupTaxCode());
    EXPECT_EQ(model->lookupHint()->text, u"Tra cứu thất bại: MISA không phản hồi"_s);
    EXPECT_TRUE(model->lookupHint()->warning);
    EXPECT_FALSE(model->errorMessage());
    EXPECT_EQ(reports.entries().size(), 1);
}

TEST_F(InvoiceModel, SubmitIsIdempotent)
{
    makeReady();
    const QString firstKey = model->requestId();
    // 36 characters are a UUID written with its four hyphens and without braces.
    EXPECT_EQ(firstKey.size(), 36);
    EXPECT_EQ(firstKey, firstKey.toUpper());

    // Two quick submits: one request.
    service.invoiceGate.close();
    service.invoiceReply = [](const CreateInvoiceRequest&) -> InvoiceResult { throw APIError(504, u"Hết giờ"_s); };
    auto first = model->submit();
    await(model->submit());
    EXPECT_EQ(service.invoices.size(), 1);

    // The failure is reported before its message shows.
    ReportCapture reports;
    // Starts at -1, so a signal that did not fire can be told from one that fired before the
    // report was made (0).
    qsizetype reportsWhenShown = -1;
    // The slot runs inside the signal, so it counts the reports at the very moment the message
    // changes, not afterwards.
    QObject::connect(model.get(), &InvoiceViewModel::errorMessageChanged, model.get(),
                     [&] { reportsWhenShown = reports.entries().size(); });
    service.invoiceGate.open();
    await(std::move(first));
    EXPECT_EQ(model->errorMessage(), u"Tạo hóa đơn thất bại: Hết giờ"_s);
    EXPECT_EQ(reportsWhenShown, 1);
    EXPECT_EQ(reports.entries()[0].extras.value(u"where"_s), u"InvoiceViewModel.submit"_s);
    // After a timeout the invoice may exist all the same. Keeping the key lets the service
    // recognise the retry and answer with the first invoice instead of making a second.
    EXPECT_EQ(model->requestId(), firstKey);

    // The retry repeats the key, even with changed lines; the success takes a new one and ends submitting.
    model->add(service.items[0]);
    // A duplicate answer counts as success: the model takes the result, clears the error and
    // changes its key.
    service.invoiceReply = [](const CreateInvoiceRequest&) { InvoiceResult result;
        result.duplicate = true;
        result.invoice.id = u"inv-1"_s;
        return result; };
    await(model->submit());
    ASSERT_EQ(service.invoices.size(), 2);
    EXPECT_EQ(service.invoices[1].requestId, firstKey);
    EXPECT_EQ(service.invoices[1].conversationId, u"c-1"_s);
    EXPECT_EQ(service.invoices[1].customerId, u"cu-1"_s);
    EXPECT_EQ(service.invoices[1].buyer.name, u"Chị Lan"_s);
    EXPECT_EQ(model->buyer().name, u"  Chị Lan "_s);
    EXPECT_EQ(service.invoices[1].lines.first().quantity, 2);
    EXPECT_TRUE(model->result());
    EXPECT_NE(model->requestId(), firstKey);
    EXPECT_FALSE(model->errorMessage());
    // Channel, buyer and lines are still in order, so it is the result that stops another submit.
    // Without that, the new key would let one more click make a second invoice.
    EXPECT_FALSE(model->canSubmit());

    await(model->submit());
    EXPECT_EQ(service.invoices.size(), 2);
}

TEST_F(InvoiceModel, DerivedValuesAnnounceTheirInputs)
{
    // Connected before the first change. Each signal stands for values the sheet works out itself:
    // suggestions, totals, and whether it can submit.
    QSignalSpy suggestions(model.get(), &InvoiceViewModel::filteredItemsChanged);
    QSignalSpy totals(model.get(), &InvoiceViewModel::linesChanged);
    QSignalSpy submit(model.get(), &InvoiceViewModel::submitStateChanged);
    // The cases run in order on one model and build on each other: the repeated search needs the
    // first, and the equal price needs the line added before it. Setting a value that is already
    // there is silent. The first search announces once even though no catalogue is loaded yet and
    // the suggestions are empty before and after.
    const struct {
        const char* name;
        std::function<void()> change;
        int suggestions, totals, submit;
    } cases[] = {
        {"search", [&] { model->setItemSearch(u"bánh"_s); }, 1, 0, 0},
        {"the same search again", [&] { model->setItemSearch(u"bánh"_s); }, 0, 0, 0},
        {"catalogue", [&] { await(model->load()); }, 1, 0, 1}, // the channel is chosen too
        {"a line", [&] { model->add(service.items[0]); }, 0, 1, 1},
        {"a price equal to the line's", [&] { model->setUnitPrice(u"i1"_s, 10000); }, 0, 0, 0},
        {"a buyer", [&] { model->setBuyer(buyerOf(Business, u"Lan"_s)); }, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the change, so the counts belong to this case and not to the ones before
        // it.
        suggestions.clear();
        totals.clear();
        submit.clear();
        c.change();
        EXPECT_EQ(suggestions.size(), c.suggestions);
        EXPECT_EQ(totals.size(), c.totals);
        EXPECT_EQ(submit.size(), c.submit);
    }
}

} // namespace
