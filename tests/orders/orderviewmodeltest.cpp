// The order form's view model over an in-memory service: searches answered out of order, the cart's rows
// (watched by QAbstractItemModelTester), totals, the AI draft, an order loaded for editing, options,
// customer and submit.

#include "api/apierror.h"
#include "fakes/reportcapture.h"
#include "heldeditorservice.h"
#include "orders/orderviewmodel.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::ReportCapture;
using marovelle::testing::await;
using marovelle::testing::HeldEditorService;

namespace {

// Builds a catalogue product whose defaults suit a test that cares about none of them: active,
// priced 10000, without a code. Fields not set here keep the defaults of Product.
Product product(const QString& id, const QString& name, double price = 10000, bool active = true,
                std::optional<QString> code = std::nullopt)
{
    Product p;
    p.id = id;
    p.name = name;
    p.price = price;
    p.isActive = active;
    p.code = std::move(code);
    return p;
}

// The name is derived from the id, so topping A is called "Topping A". Tests tell toppings apart
// by id and price.
Topping topping(const QString& id, double price)
{
    return Topping{id, u"Topping "_s + id, std::nullopt, price};
}

// A cart line cut down to what the tables compare. The defaulted equality compares prices exactly,
// which works because the tests use whole amounts that a double holds without rounding.
struct LineView {
    QString key;
    int quantity;
    double unitPrice;
    bool operator==(const LineView&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LineView. Without it a failed comparison would print the struct as raw bytes.
void PrintTo(const LineView& line, std::ostream* os)
{
    *os << line.key.toStdString() << " x" << line.quantity << " @" << line.unitPrice;
}

// Keeps the cart's order, so comparing the result with an expected list checks the position of
// each line as well as its content.
QList<LineView> view(const OrderViewModel& model)
{
    QList<LineView> out;
    for (const CartLine& line : model.lines())
        out.append({line.id(), line.quantity, line.unitPrice});
    return out;
}

// An empty appliesTo means the option belongs to every order type. The generated name is what
// missingRequiredOptions() reports, so key addr is expected there as "Tùy chọn addr".
OrderOptionDef option(const QString& key, bool required, QStringList appliesTo = {}, const QString& type = u"text"_s)
{
    OrderOptionDef def;
    def.id = u"d-"_s + key;
    def.key = key;
    def.name = u"Tùy chọn "_s + key;
    def.type = type;
    def.required = required;
    def.appliesTo = std::move(appliesTo);
    return def;
}

// The service records each request and plays the server. Product and customer searches stay
// pending until a test releases or fails their reply, while drafts, loads and saves are answered
// by hooks that a test sets beforehand. GoogleTest builds a new fixture for each test, but the
// rows of a table share one service, so loops clear the recorded requests they are about to count.
class OrderViewModelTest : public ::testing::Test {
protected:
    HeldEditorService service;
    OrderStatusCatalog catalog;

    // Use this rather than constructing a model directly, so that its cart is watched. Each call
    // replaces the tester, which means that with several models alive just the latest one is
    // checked.
    std::unique_ptr<OrderViewModel> make(OrderViewModel::Origin origin = {})
    {
        auto model = std::make_unique<OrderViewModel>(service, catalog, std::move(origin));
        // Attached while the cart is still empty, so the tester sees every later insertion, change
        // and removal. In Fatal mode an inconsistent row signal aborts the test run instead of
        // being logged.
        tester = std::make_unique<QAbstractItemModelTester>(model->cartLines(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        return model;
    }
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// runSearch() sends its request as soon as it is called, before the returned task is awaited. That
// lets two searches be in flight together and their replies be released in either order.
TEST_F(OrderViewModelTest, SearchesKeepTheNewestReplyAndFoldVietnamese)
{
    auto model = make();
    model->setSearch(u"  "_s);
    auto blank = model->runSearch();
    model->setSearch(u" banh mi "_s);
    auto typed = model->runSearch();
    ASSERT_EQ(service.productSearches.size(), 2);
    // A query of spaces is trimmed to nothing and asked without a search text and with the limit
    // 20. A typed query is sent trimmed with the higher limit 60, which leaves room for the
    // filtering done on the reply.
    EXPECT_EQ(service.productSearches[0]->search, std::nullopt);
    EXPECT_EQ(service.productSearches[0]->limit, 20);
    EXPECT_EQ(service.productSearches[1]->search, u"banh mi"_s);
    EXPECT_EQ(service.productSearches[1]->limit, 60);

    // The second search is answered first; the first one's late reply changes nothing.
    service.productSearches[1]->reply.release(
        {product(u"p1"_s, u"Bánh MÌ thịt"_s), product(u"p2"_s, u"Bánh mì chay"_s, 1, false), product(u"p3"_s, u"Trà"_s)});
    await(std::move(typed));
    // The first search is still unanswered here. The searching flag follows the newest search and
    // is not a count of open requests.
    EXPECT_FALSE(model->isSearching());
    service.productSearches[0]->reply.release({product(u"x"_s, u"Cũ"_s)});
    await(std::move(blank));
    // The reply is filtered again in the model. p1 matches because "Bánh MÌ thịt" folds to "banh
    // mi thit", p2 matches by name but is inactive, and p3 does not contain the query.
    ASSERT_EQ(model->results().size(), 1);
    EXPECT_EQ(model->results()[0].id, u"p1"_s);
    // productFor() looks a line up by its product id. It has to know products that the result list
    // hides, since a cart line can refer to one of them.
    CartLine inactive;
    inactive.productId = u"p2"_s;
    EXPECT_TRUE(model->productFor(inactive).has_value()) << "an inactive product of the reply is known";
    EXPECT_FALSE(model->isSearching());

    // The letter đ has no Unicode decomposition into d plus a mark, so stripping accents is not
    // enough and it needs folding of its own. "Bánh Đậu xanh" then contains "dau", while "Bánh
    // dừa" folds to "banh dua" and drops out.
    const struct {
        const char* name;
        QString query;
        QList<Product> reply;
        QStringList results;
    } cases[] = {
        {"đ folds to d", u"dau"_s, {product(u"a"_s, u"Bánh Đậu xanh"_s), product(u"b"_s, u"Bánh dừa"_s)}, {u"a"_s}},
        {"a code in lower case", u"bm01"_s, {product(u"a"_s, u"Bánh"_s, 1, true, u"BM01"_s), product(u"b"_s, u"Bánh"_s)}, {u"a"_s}},
        {"inactive never kept", u"tra"_s, {product(u"a"_s, u"Trà"_s, 1, false)}, {}},
    };
    // The rows run on one model, so each reply must replace the results of the row before it. The
    // last row expects an empty list, which also shows that old results do not linger.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model->setSearch(c.query);
        auto task = model->runSearch();
        service.productSearches.last()->reply.release(c.reply);
        await(std::move(task));
        QStringList ids;
        for (const Product& p : model->results())
            ids.append(p.id);
        EXPECT_EQ(ids, c.results);
    }

    // All forty names match the query. The shown results are cut to 30, yet productFor() must
    // still find all 40, so products have to be remembered before the list is cut.
    QList<Product> forty;
    for (int i = 0; i < 40; ++i)
        forty.append(product(u"k"_s + QString::number(i), u"Bánh "_s + QString::number(i)));
    model->setSearch(u"bánh"_s);
    auto many = model->runSearch();
    service.productSearches.last()->reply.release(forty);
    await(std::move(many));
    EXPECT_EQ(model->results().size(), 30);
    for (const Product& p : forty) {
        CartLine line;
        line.productId = p.id;
        EXPECT_TRUE(model->productFor(line).has_value()) << p.id.toStdString();
    }

    // Created just before the failing search so that it counts this one report. The exception does
    // not come out of await(); the model turns it into errorMessage() and reports it once.
    ReportCapture reports;
    auto failing = model->runSearch();
    service.productSearches.last()->reply.fail(std::make_exception_ptr(APIError(500, u"Lỗi máy chủ"_s)));
    await(std::move(failing));
    EXPECT_EQ(model->errorMessage(), u"Lỗi máy chủ"_s);
    EXPECT_EQ(model->results().size(), 30) << "a failure keeps the shown results";
    EXPECT_EQ(reports.entries().size(), 1);
}

// A line's key is the product id, followed by "|" and the topping ids when there are any. Adding
// the same key again raises the quantity of the existing line. The unit price is the product plus
// its toppings: 30000 + 5000 + 7000 = 42000 for P|A,B.
TEST_F(OrderViewModelTest, CartRows)
{
    const Product p = product(u"P"_s, u"Bánh"_s, 30000);
    const Topping a = topping(u"A"_s, 5000);
    const Topping b = topping(u"B"_s, 7000);
    const Topping c3 = topping(u"C"_s, 3000);
    // The steps capture the product and toppings by reference, which holds because the table is
    // used inside this test body alone. Quantities are kept between 1 and 999, so adding 0 or -3
    // gives a line of 1.
    const struct {
        const char* name;
        std::function<void(OrderViewModel&)> steps;
        QList<LineView> lines;
    } cases[] = {
        {"the same product twice is one line", [&](OrderViewModel& m) { m.add(p, 1, {}); m.add(p, 1, {}); },
         {{u"P"_s, 2, 30000}}},
        {"toppings in any order are one line", [&](OrderViewModel& m) { m.add(p, 1, {a, b}); m.add(p, 1, {b, a}); },
         {{u"P|A,B"_s, 2, 42000}}},
        {"998 + 5 is 999", [&](OrderViewModel& m) { m.add(p, 998, {}); m.add(p, 5, {}); }, {{u"P"_s, 999, 30000}}},
        {"a new line has at least 1", [&](OrderViewModel& m) { m.add(p, 0, {}); m.add(p, -3, {a}); },
         {{u"P"_s, 1, 30000}, {u"P|A"_s, 1, 35000}}},
        {"42,000 repriced to 33,000", [&](OrderViewModel& m) { m.add(p, 1, {a, b}); m.changeToppings(u"P|A,B"_s, {c3}); },
         {{u"P|C"_s, 1, 33000}}},
        {"P|A merges into P at P's place",
         [&](OrderViewModel& m) {
             m.add(product(u"X"_s, u"Trà"_s), 1, {});
             m.add(p, 2, {});
             m.add(p, 3, {a});
             // Without its topping the third line gets the key P, which the second line already
             // has. The two become one with 2 + 3 = 5 pieces at the second place, priced 30000
             // again.
             m.changeToppings(u"P|A"_s, {});
         },
         {{u"X"_s, 1, 10000}, {u"P"_s, 5, 30000}}},
        {"a new key keeps the line's place",
         [&](OrderViewModel& m) { m.add(p, 1, {a}); m.add(product(u"X"_s, u"Trà"_s), 1, {}); m.changeToppings(u"P|A"_s, {b}); },
         {{u"P|B"_s, 1, 37000}, {u"X"_s, 1, 10000}}},
        {"setQuantity caps, removes at 0, ignores unknown keys",
         [&](OrderViewModel& m) {
             m.add(p, 1, {});
             m.add(p, 1, {a});
             // Three rules in a row: 1000 is cut to 999, a quantity of 0 takes the line away, and
             // a key that is not in the cart neither adds a line nor fails.
             m.setQuantity(u"P"_s, 1000);
             m.setQuantity(u"P|A"_s, 0);
             m.setQuantity(u"nope"_s, 5);
         },
         {{u"P"_s, 999, 30000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = make();
        c.steps(*model);
        EXPECT_EQ(view(*model), c.lines);
    }

    // Quantity and topping edits change rows in place; only a merge removes one.
    auto model = make();
    model->add(p, 2, {});
    model->add(p, 3, {a});
    // The spies start after the two adds, so the counts below cover edits alone. A reset would
    // make a view drop its state for all rows, which is why none may occur.
    QSignalSpy resets(model->cartLines(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(model->cartLines(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(model->cartLines(), &QAbstractItemModel::dataChanged);
    QSignalSpy derived(model.get(), &OrderViewModel::derivedChanged);
    model->setQuantity(u"P"_s, 4);
    // The key changes from P|A to P|B, but no line has that key yet, so the row stays and is
    // announced by dataChanged like the quantity edit before it.
    model->changeToppings(u"P|A"_s, {b});
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(removed.size(), 0);
    // Dropping B turns the key into P, which exists, so the lines merge and one row goes. The
    // dataChanged count was checked earlier because a merge may add to it.
    model->changeToppings(u"P|B"_s, {});
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(resets.size(), 0);
    // One derivedChanged for each of the three edits, the merge included. Totals shown elsewhere
    // depend on that signal.
    EXPECT_EQ(derived.size(), 3);
}

// Each row starts from 2 × 50000 = 100000. The total is held between 0 and the subtotal: a
// discount of 150000 gives 0 rather than -50000, and -10000 gives 100000 rather than 110000.
TEST_F(OrderViewModelTest, TotalsAndDiscount)
{
    // A discount the shop cannot have meant is said and holds the order back; none is sent silently as 0.
    const struct {
        const char* name;
        double discount;
        double total;
        std::optional<QString> problem;
    } cases[] = {
        {"a discount", 20000, 80000, std::nullopt},
        {"the whole subtotal", 100000, 0, std::nullopt},
        {"more than the subtotal", 150000, 0, u"Giảm giá lớn hơn tiền hàng (100.000₫)"_s},
        {"a negative discount counts as none", -10000, 100000, u"Giảm giá không được âm"_s},
        {"a non-finite discount is refused", qInf(), 100000, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = make();
        model->add(product(u"P"_s, u"Bánh"_s, 50000), 2, {});
        QSignalSpy derived(model.get(), &OrderViewModel::derivedChanged);
        model->setDiscount(c.discount);
        EXPECT_EQ(model->subtotal(), 100000);
        EXPECT_EQ(model->total(), c.total);
        // Infinity is turned away by setDiscount() itself: nothing changes and nothing is
        // announced. The earlier discount of 0 stays, so the order can be submitted and carries 0.
        EXPECT_EQ(derived.size(), std::isfinite(c.discount) ? 1 : 0);
        EXPECT_EQ(model->discountProblem(), c.problem);
        EXPECT_EQ(model->canSubmit(), !c.problem);
        // submit() is called even when canSubmit() is false, to show that it refuses by itself and
        // does not rely on a disabled button.
        await(model->submit());
        ASSERT_EQ(service.created.size(), c.problem ? 0 : 1);
        if (!c.problem) {
            EXPECT_EQ(service.created.last().discountAmount, std::isfinite(c.discount) ? c.discount : 0);
        }
        service.created.clear();
    }

    // Lines taken away below the discount bring the problem; the empty cart says nothing of it.
    auto model = make();
    model->add(product(u"P"_s, u"Bánh"_s, 50000), 2, {});
    model->setDiscount(60000);
    EXPECT_EQ(model->discountProblem(), std::nullopt);
    // The discount of 60000 fitted the subtotal of 100000 but not the 50000 left after this edit.
    // The problem must therefore be worked out from the current cart, not just when the discount
    // is set.
    model->setQuantity(model->lines().first().id(), 1);
    EXPECT_EQ(model->discountProblem(), u"Giảm giá lớn hơn tiền hàng (50.000₫)"_s);
    model->remove(model->lines().first().id());
    EXPECT_EQ(model->discountProblem(), std::nullopt);
}

// Draft items go through the same merging as products added by hand. A missing price becomes 0,
// and a missing or zero quantity becomes 1, so K with quantity 0 raises the line from 1 to 2.
TEST_F(OrderViewModelTest, AIDraftRows)
{
    const Product known = product(u"K"_s, u"Bánh bông lan"_s, 45000);
    const struct {
        const char* name;
        OrderDraft draft;
        QString typedNote;
        QList<LineView> lines;
        QString note;
        std::optional<QString> error;
    } cases[] = {
        {"no items", {}, {}, {{u"K"_s, 1, 45000}}, {},
         u"AI chưa nhận ra sản phẩm nào trong hội thoại — hãy thêm thủ công."_s},
        {"an unknown bare item",
         {{{u"N"_s, std::nullopt, std::nullopt, std::nullopt}}, std::nullopt}, {}, {{u"K"_s, 1, 45000}, {u"N"_s, 1, 0}}, {}, {}},
        {"a known product keeps its own price and merges",
         {{{u"K"_s, u"Khác"_s, 1.0, 3}}, u"Giao trước 5h"_s}, {}, {{u"K"_s, 4, 45000}}, u"Giao trước 5h"_s, {}},
        {"a typed note stays", {{{u"K"_s, {}, {}, 0}}, u"AI"_s}, u"của tôi"_s, {{u"K"_s, 2, 45000}}, u"của tôi"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = make({u"cv1"_s, {}, {}, {}, {}});
        // Puts K into the cart first, so that a drafted K finds a line to join. The draft's own
        // name and price of 1.0 are then ignored and the line stays at 45000.
        model->add(known, 1, {});
        model->setNote(c.typedNote);
        // Holds the row by reference, so this hook is valid for the current pass of the loop and
        // is replaced in the next one.
        service.draftReply = [&] { return c.draft; };
        await(model->applyAIDraft(u"m9"_s));
        EXPECT_EQ(service.drafts.last(), (QPair<QString, QString>{u"cv1"_s, u"m9"_s}));
        EXPECT_EQ(view(*model), c.lines);
        EXPECT_EQ(model->note(), c.note);
        EXPECT_EQ(model->errorMessage(), c.error);
        EXPECT_FALSE(model->isDrafting());
    }
    // A draft is read from a conversation. Without one in the origin, applyAIDraft() asks the
    // service nothing and shows no error.
    auto fromOrders = make();
    service.drafts.clear();
    await(fromOrders->applyAIDraft(u"m9"_s));
    EXPECT_TRUE(service.drafts.isEmpty());
    EXPECT_FALSE(fromOrders->errorMessage().has_value());
}

// A pending order that mixes the hard cases of loading: a catalogue line with a topping, a manual
// line, a product that no longer loads, an order type the form does not know, and two values for
// one option.
OrderDetail editableOrder()
{
    OrderDetail order;
    order.id = u"o7"_s;
    order.orderNumber = u"DH007"_s;
    order.status = u"pending"_s;
    OrderDetail::Line first;
    first.productId = u"P"_s;
    first.productNameSnapshot = u"Bánh"_s;
    first.unitPriceSnapshot = 35000;
    first.quantity = 2;
    first.toppingSelections = {topping(u"A"_s, 5000)};
    // No product id, so there is nothing to reload. Name and price come from the snapshot and must
    // survive both loading and saving.
    OrderDetail::Line manual;
    manual.productNameSnapshot = u"Bánh kem theo yêu cầu"_s;
    manual.unitPriceSnapshot = 250000;
    OrderDetail::Line gone;
    gone.productId = u"G"_s;
    gone.productNameSnapshot = u"Ngừng bán"_s;
    order.lineItems = {first, manual, gone};
    order.discountAmount = 10000;
    order.note = u"Ghi chú"_s;
    order.orderType = u"drive_through"_s;
    order.conversationId = u"cv-order"_s;
    OrderOptionValue earlier{u"gift"_s, u"Quà"_s, {CustomFieldValue::flag(false)}, {}};
    OrderOptionValue later{u"gift"_s, u"Quà"_s, {CustomFieldValue::flag(true)}, {}};
    order.options = {earlier, later};
    return order;
}

TEST_F(OrderViewModelTest, EditLoadRows)
{
    // G stands for a product that has left the catalogue. Its failed reload must not fail the
    // whole order, so the line stays in the cart without a unit.
    service.productReply = [](const QString& id) -> Product {
        if (id == u"G"_s)
            throw APIError(404, u"Không tìm thấy"_s);
        Product p = product(id, u"Bánh"_s, 30000);
        p.unit = u"cái"_s;
        return p;
    };
    service.orderReply = [](const QString&) { return editableOrder(); };
    // The origin's conversation differs on purpose from the cv-order of the loaded order. The
    // message sent after saving shows which of the two is used.
    auto model = make({u"cv-chat"_s, {}, {}, {}, u"o7"_s});
    await(model->loadForEdit());
    // Two loads for three lines: P and G are fetched, and the manual line is skipped.
    EXPECT_EQ(service.productLoads.size(), 2);
    EXPECT_EQ(view(*model), (QList<LineView>{{u"P|A"_s, 2, 35000}, {u"manual:1"_s, 1, 250000}, {u"G"_s, 1, 0}}));
    EXPECT_EQ(model->lines()[0].unit, u"cái"_s);
    EXPECT_EQ(model->lines()[2].unit, std::nullopt) << "a product that failed to reload has no unit";
    EXPECT_EQ(model->discount(), 10000);
    EXPECT_EQ(model->note(), u"Ghi chú"_s);
    EXPECT_EQ(model->orderType(), std::nullopt) << "an unknown order type";
    EXPECT_EQ(model->optionInputs().value(u"gift"_s).value, CustomFieldValue::flag(true)) << "the later value wins";
    EXPECT_TRUE(model->editing().has_value());
    EXPECT_FALSE(model->isLoadingOrder());

    // Saved by PUT with the manual line by name and price, and messaged into the order's own conversation.
    service.saveReply = [](const CreateOrderRequest&) {
        return CreatedOrder{u"o7"_s, u"DH007"_s, 0, {}, {}, u"Đơn đã cập nhật"_s};
    };
    await(model->submit());
    ASSERT_EQ(service.updated.size(), 1);
    EXPECT_EQ(service.updated[0].first, u"o7"_s);
    const auto& lines = service.updated[0].second.lineItems;
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].productId, u"P"_s);
    // Toppings are sent by id alone, and a catalogue line goes without a price. The manual line
    // has no product behind it, so it must carry its name and price itself.
    EXPECT_EQ(lines[0].toppingSelections, (QList<CreateOrderRequest::ToppingRef>{{u"A"_s}}));
    EXPECT_EQ(lines[0].unitPriceSnapshot, std::nullopt);
    EXPECT_EQ(lines[1].productId, QString());
    EXPECT_EQ(lines[1].productNameSnapshot, u"Bánh kem theo yêu cầu"_s);
    EXPECT_EQ(lines[1].unitPriceSnapshot, 250000);
    EXPECT_EQ(service.messages, (QList<HeldEditorService::Message>{{u"cv-order"_s, u"Đơn đã cập nhật"_s, u"o7"_s}}));

    // The second lambda does nothing but throw, so its return type has to be written out; deduced,
    // it would be void and would not fit the reply hook.
    const struct {
        const char* name;
        std::function<OrderDetail(const QString&)> reply;
        QString blocked;
    } blockedCases[] = {
        {"processed order", [](const QString&) { OrderDetail o = editableOrder(); o.status = u"paid"_s; return o; },
         u"Đơn hàng DH007 đã được xử lý nên không thể chỉnh sửa."_s},
        {"failed load", [](const QString&) -> OrderDetail { throw APIError(500, u"Máy chủ lỗi"_s); },
         u"Không mở được đơn: Máy chủ lỗi"_s},
    };
    for (const auto& c : blockedCases) {
        SCOPED_TRACE(c.name);
        service.orderReply = c.reply;
        service.updated.clear();
        auto blocked = make({u"cv1"_s, {}, {}, {}, u"o7"_s});
        await(blocked->loadForEdit());
        EXPECT_EQ(blocked->editBlocked(), c.blocked);
        EXPECT_EQ(blocked->cartLines()->count(), 0);
        // Gives the cart a line, so that an empty cart cannot be the reason why submit() sends
        // nothing. The blocked edit has to be.
        blocked->add(product(u"P"_s, u"Bánh"_s), 1, {});
        await(blocked->submit());
        EXPECT_TRUE(service.updated.isEmpty()) << "nothing is saved over an order that is not loaded";
    }
}

// An option counts for the form when it applies to the chosen order type. Hidden options are
// neither demanded nor sent, even if a value was typed before the type changed.
TEST_F(OrderViewModelTest, OptionRows)
{
    service.optionsReply = [] {
        return QList<OrderOptionDef>{option(u"note_time"_s, true), option(u"addr"_s, true, {u"delivery"_s}),
                                     option(u"count"_s, true, {}, u"number"_s), option(u"gift"_s, true, {}, u"boolean"_s)};
    };
    using Inputs = QList<QPair<QString, std::optional<OptionValue>>>;
    // Text of spaces alone counts as missing, but padded text is a value and is sent as typed. The
    // number 0 and the flag false are real answers, so a check for truthiness would wrongly demand
    // them again.
    const OptionValue spaces{CustomFieldValue::text(u"  "_s)};
    const OptionValue padded{CustomFieldValue::text(u" 10h "_s)};
    const OptionValue zero{CustomFieldValue::number(0)};
    const OptionValue no{CustomFieldValue::flag(false)};
    // The payload keys are expected in alphabetical order, not in the order of input, and are
    // compared in rows where nothing is missing. An input of nullopt removes the value set before
    // it, so the option is missing again.
    const struct {
        const char* name;
        std::optional<OrderType> type;
        Inputs inputs;
        QStringList missing;
        QStringList payloadKeys;
    } cases[] = {
        {"no type: nothing missing", std::nullopt, {}, {}, {}},
        {"dine-in hides the delivery option", OrderType::DineIn, {{u"count"_s, zero}, {u"gift"_s, no}},
         {u"Tùy chọn note_time"_s}, {u"count"_s, u"gift"_s}},
        {"spaces are no value, padded text is", OrderType::Delivery,
         {{u"note_time"_s, padded}, {u"addr"_s, spaces}, {u"count"_s, zero}, {u"gift"_s, no}}, {u"Tùy chọn addr"_s},
         {u"count"_s, u"gift"_s, u"note_time"_s}},
        {"a hidden value is not sent", OrderType::Pickup,
         {{u"note_time"_s, padded}, {u"addr"_s, padded}, {u"count"_s, zero}, {u"gift"_s, no}}, {},
         {u"count"_s, u"gift"_s, u"note_time"_s}},
        {"cleared by none", OrderType::Pickup,
         {{u"note_time"_s, padded}, {u"note_time"_s, std::nullopt}, {u"count"_s, zero}, {u"gift"_s, no}},
         {u"Tùy chọn note_time"_s}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = make();
        await(model->loadOptionDefs());
        model->add(product(u"P"_s, u"Bánh"_s), 1, {});
        QSignalSpy derived(model.get(), &OrderViewModel::derivedChanged);
        model->setOrderType(c.type);
        for (const auto& [key, value] : c.inputs)
            model->setOption(key, value);
        // A lower bound, because setting the order type may announce a change too.
        EXPECT_GE(derived.size(), c.inputs.size()) << "each input change is announced";
        EXPECT_EQ(model->missingRequiredOptions(), c.missing);
        EXPECT_EQ(model->canSubmit(), c.missing.isEmpty());
        if (model->canSubmit()) {
            service.created.clear();
            await(model->submit());
            ASSERT_EQ(service.created.size(), 1);
            ASSERT_TRUE(service.created[0].options.has_value()) << "sent even when empty";
            EXPECT_EQ(service.created[0].options->keys(), c.payloadKeys);
            if (service.created[0].options->contains(u"note_time"_s)) {
                EXPECT_EQ(service.created[0].options->value(u"note_time"_s), padded) << "kept with its spaces";
            }
        }
    }

    // Failed definitions stay silent: the list is empty, no error is shown, and the order can
    // still be submitted. The request then leaves options out, unlike the case above where
    // definitions exist but no value does.
    service.optionsReply = []() -> QList<OrderOptionDef> { throw APIError(500, u"x"_s); };
    auto failing = make();
    await(failing->loadOptionDefs());
    EXPECT_TRUE(failing->optionDefs().isEmpty());
    EXPECT_FALSE(failing->errorMessage().has_value());
    failing->add(product(u"P"_s, u"Bánh"_s), 1, {});
    service.created.clear();
    await(failing->submit());
    EXPECT_FALSE(service.created[0].options.has_value()) << "no definitions, no options member";
}

// At most one way of naming the customer goes into a request: an id, a new customer, or the name
// and phone from the conversation. With an id known, the name and phone are not sent.
TEST_F(OrderViewModelTest, CustomerAndSubmitRows)
{
    const OrderCustomer picked{u"c9"_s, u"Chị Hoa"_s, u"0909"_s, {}};
    using Origin = OrderViewModel::Origin;
    // In the first row the picked customer wins although new mode was on and a name typed. A new
    // customer with nothing typed is no problem and is left out, but a name alone needs a phone or
    // an e-mail; one of them is enough.
    const struct {
        const char* name;
        Origin origin;
        std::function<void(OrderViewModel&)> fill;
        std::optional<QString> problem;
        std::optional<QString> customerId;
        std::optional<QString> customerName;
        std::optional<QString> customerPhone;
        std::optional<CreateOrderRequest::NewCustomer> newCustomer;
    } cases[] = {
        {"orders screen, picked customer", {}, [&](OrderViewModel& m) { m.setCustomerMode(OrderViewModel::CustomerMode::New); m.setNewName(u"X"_s); m.selectCustomer(picked); },
         {}, u"c9"_s, {}, {}, {}},
        {"new mode, nothing typed", {}, [](OrderViewModel& m) { m.setCustomerMode(OrderViewModel::CustomerMode::New); }, {}, {}, {}, {}, {}},
        {"new mode, name only", {}, [](OrderViewModel& m) { m.setCustomerMode(OrderViewModel::CustomerMode::New); m.setNewName(u"Lan"_s); },
         u"Nhập số điện thoại hoặc email"_s, {}, {}, {}, {}},
        {"new mode, trimmed name and e-mail", {},
         [](OrderViewModel& m) {
             m.setCustomerMode(OrderViewModel::CustomerMode::New);
             m.setNewName(u" Lan "_s);
             m.setNewEmail(u" lan@tiembanh.vn "_s);
         },
         {}, {}, {}, {}, CreateOrderRequest::NewCustomer{u"Lan"_s, std::nullopt, u"lan@tiembanh.vn"_s}},
        {"conversation linked to a customer", Origin{u"cv1"_s, u"c1"_s, u"Lan"_s, u"0901"_s, {}}, {}, {}, u"c1"_s, {}, {}, {}},
        {"conversation without a customer", Origin{u"cv1"_s, {}, u"Lan"_s, u"0901"_s, {}}, {}, {}, {}, u"Lan"_s, u"0901"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.created.clear();
        auto model = make(c.origin);
        model->add(product(u"P"_s, u"Bánh"_s), 1, {});
        // Rows that depend on the origin alone have no fill step, and calling an empty
        // std::function would throw.
        if (c.fill)
            c.fill(*model);
        EXPECT_EQ(model->newCustomerProblem(), c.problem);
        EXPECT_EQ(model->canSubmit(), !c.problem.has_value());
        await(model->submit());
        // A row with a problem must have sent nothing, so it ends here, before the code below
        // reads the first request.
        if (c.problem) {
            EXPECT_TRUE(service.created.isEmpty());
            continue;
        }
        ASSERT_EQ(service.created.size(), 1);
        const CreateOrderRequest& sent = service.created[0];
        EXPECT_EQ(sent.customerId, c.customerId);
        EXPECT_EQ(sent.customerName, c.customerName);
        EXPECT_EQ(sent.customerPhone, c.customerPhone);
        EXPECT_EQ(sent.newCustomer, c.newCustomer);
        EXPECT_EQ(sent.conversationId, c.origin.conversationId);
    }
}

// Saving and messaging are separate steps. A message that fails after the save gives a warning,
// not an error: the order exists, so created() stays set and the form must not offer to save it
// again.
TEST_F(OrderViewModelTest, SubmitOutcomes)
{
    const struct {
        const char* name;
        QString note;
        std::optional<QString> customerMessage;
        bool messageFails;
        std::optional<QString> sentNote;
        int messages;
        std::optional<QString> warning;
    } cases[] = {
        {"blank note left out, no message text", u" \n\t"_s, std::nullopt, false, std::nullopt, 0, {}},
        {"spaces kept, empty message text", u" ít ngọt "_s, u""_s, false, u" ít ngọt "_s, 0, {}},
        {"message sent", {}, u"Cảm ơn chị"_s, false, std::nullopt, 1, {}},
        {"message failed", {}, u"Cảm ơn chị"_s, true, std::nullopt, 1,
         u"Đơn đã lưu nhưng chưa gửi được tin nhắn cho khách: Mất kết nối"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.created.clear();
        service.messages.clear();
        service.saveReply = [&](const CreateOrderRequest&) { return CreatedOrder{u"o5"_s, u"DH005"_s, 0, {}, {}, c.customerMessage}; };
        // Assigned in each row, so nullptr also clears the failure hook left by the row before. A
        // failing send still counts as one message, since the service records the attempt.
        service.messageFails = c.messageFails ? std::function([] { throw APIError(0, u"Mất kết nối"_s); }) : nullptr;
        auto model = make({u"cv1"_s, {}, {}, {}, {}});
        model->add(product(u"P"_s, u"Bánh"_s), 1, {});
        model->setNote(c.note);
        await(model->submit());
        ASSERT_EQ(service.created.size(), 1);
        EXPECT_EQ(service.created[0].note, c.sentNote);
        EXPECT_EQ(service.messages.size(), c.messages);
        EXPECT_EQ(model->messageWarning(), c.warning);
        EXPECT_TRUE(model->created().has_value());
        EXPECT_FALSE(model->errorMessage().has_value());
        EXPECT_FALSE(model->canSubmit()) << "a saved form cannot save again";
        // Called once more although canSubmit() is false. The count stays at 1, so a second click
        // cannot create a second order.
        await(model->submit());
        EXPECT_EQ(service.created.size(), 1);
    }

    // A failed save leaves the form ready; the second submit sends the request built afresh.
    ReportCapture reports;
    int attempts = 0;
    service.created.clear();
    service.saveReply = [&](const CreateOrderRequest&) -> CreatedOrder {
        if (++attempts == 1)
            throw APIError(500, u"Không lưu được"_s);
        return CreatedOrder{u"o6"_s, u"DH006"_s, 0, {}, {}, {}};
    };
    auto model = make();
    model->add(product(u"P"_s, u"Bánh"_s), 1, {});
    await(model->submit());
    EXPECT_EQ(model->errorMessage(), u"Không lưu được"_s);
    EXPECT_FALSE(model->created().has_value());
    EXPECT_TRUE(model->canSubmit());
    EXPECT_EQ(reports.entries().size(), 1);
    // Raises the line to 2 between the attempts. A request kept from the failed save would still
    // say 1, and the successful save must also clear the old error.
    model->add(product(u"P"_s, u"Bánh"_s), 1, {});
    await(model->submit());
    ASSERT_EQ(service.created.size(), 2);
    EXPECT_EQ(service.created[1].lineItems[0].quantity, 2);
    EXPECT_FALSE(model->errorMessage().has_value());
}

// Same rule as for products: the reply to the newest query wins, whatever order replies arrive in.
// Here Hoa stays although Lan's reply comes last.
TEST_F(OrderViewModelTest, CustomerSearchKeepsTheNewestReply)
{
    auto model = make();
    model->setCustomerQuery(u" Lan "_s);
    auto first = model->runCustomerSearch();
    model->setCustomerQuery(QString());
    auto second = model->runCustomerSearch();
    EXPECT_EQ(service.customerSearches[0]->query, u"Lan"_s);
    EXPECT_EQ(service.customerSearches[1]->query, QString()) << "an empty query is still asked";
    service.customerSearches[1]->reply.release({{u"c2"_s, u"Hoa"_s, {}, {}}});
    await(std::move(second));
    service.customerSearches[0]->reply.release({{u"c1"_s, u"Lan"_s, {}, {}}});
    await(std::move(first));
    ASSERT_EQ(model->customerResults().size(), 1);
    EXPECT_EQ(model->customerResults()[0].id, u"c2"_s);
    EXPECT_FALSE(model->isSearchingCustomers());

    // Unlike a failed product search, this one empties the shown results and leaves errorMessage()
    // unset. The failure is still reported once.
    ReportCapture reports;
    auto failing = model->runCustomerSearch();
    service.customerSearches.last()->reply.fail(std::make_exception_ptr(APIError(500, u"x"_s)));
    await(std::move(failing));
    EXPECT_TRUE(model->customerResults().isEmpty());
    EXPECT_FALSE(model->errorMessage().has_value());
    EXPECT_EQ(reports.entries().size(), 1);
}

// The start functions hand back no task to await, so their work can outlive the model. Answering
// after the model is destroyed must not reach into it; there is nothing to compare at the end, and
// a wrong access would show as a crash or a sanitizer report.
TEST_F(OrderViewModelTest, WorkOfAModelThatWentAwayTouchesNothing)
{
    auto model = make({u"cv1"_s, {}, {}, {}, {}});
    model->startSearch();
    model->startCustomerSearch();
    ASSERT_EQ(service.productSearches.size(), 1);
    model.reset();
    tester.reset();
    service.productSearches[0]->reply.release({});
    service.customerSearches[0]->reply.release({});
    // Events are processed twice, so that work queued while the first round runs gets its turn
    // before the fixture is torn down.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace
