// The order form's pickers search as the user types (the helper on a manual clock, the editor over the API
// client at the fake service), the form's delete gesture removes exactly the rows it names, and the
// discount field writes only finite numbers read in the user's locale.

#include "api/apitestfixture.h"
#include "heldeditorservice.h"
#include "orders/apiorderservice.h"
#include "orders/orderviewmodel.h"
#include "orders/searchasyoutype.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::testing::spinUntil;

namespace {

class PickerSearch : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        service.on("GET", u"/api/products"_s, FakeReply::json(R"([{"id":"p1","name":"Bánh mì","price":25000}])"));
        adapter = std::make_unique<APIOrderService>(*client);
        model = std::make_unique<OrderViewModel>(*adapter, catalog);
        OrderViewModel* editor = model.get();
        helper = std::make_unique<SearchAsYouType>(clock, [editor] { return editor->runSearch(); });
    }
    void TearDown() override
    {
        helper.reset();
        model.reset();
    }

    // What the picker does on a keystroke.
    void type(const QString& text)
    {
        model->setSearch(text);
        helper->update(text);
    }
    QList<fakes::RecordedRequest> searches() const { return service.requestsTo("GET", u"/api/products"_s); }
    bool searched(int count) { return service.waitForRequestsTo("GET", u"/api/products"_s, count); }
    bool finished()
    {
        return spinUntil([this] { return !model->isSearching(); });
    }

    ManualClock clock;
    OrderStatusCatalog catalog;
    std::unique_ptr<APIOrderService> adapter;
    std::unique_ptr<OrderViewModel> model;
    std::unique_ptr<SearchAsYouType> helper;
};

TEST_F(PickerSearch, BurstOfKeystrokesSearchesOnce350msAfterTheLast)
{
    const QStringList keystrokes{u"b"_s, u"bá"_s, u"bán"_s, u"bánh"_s, u"bánh "_s};
    for (const QString& text : keystrokes) {
        type(text);
        EXPECT_FALSE(model->isSearching());
        clock.advance(100ms);
    }
    // The last keystroke is 100 ms old: 249 ms more are still the wait, the next one ends it.
    clock.advance(249ms);
    EXPECT_FALSE(model->isSearching());
    EXPECT_EQ(clock.sleepers(), 1);
    clock.advance(1ms);
    EXPECT_TRUE(model->isSearching());
    ASSERT_TRUE(searched(1));
    ASSERT_TRUE(finished());
    ASSERT_EQ(searches().size(), 1);
    EXPECT_EQ(searches()[0].queryValue(u"search"_s), u"bánh"_s);
    ASSERT_EQ(model->results().size(), 1);

    // The picker shown again over the same text runs nothing more.
    helper->update(u"bánh "_s);
    EXPECT_EQ(clock.sleepers(), 0);
    EXPECT_FALSE(model->isSearching());
}

TEST_F(PickerSearch, EmptiedFieldSearchesAtOnceAndSpacesWait)
{
    type(u"trà"_s);
    clock.advance(200ms);
    type(QString());
    EXPECT_TRUE(model->isSearching()) << "an empty text searches without waiting";
    EXPECT_EQ(clock.sleepers(), 0) << "the wait for the earlier text is gone";
    ASSERT_TRUE(searched(1));
    ASSERT_TRUE(finished());
    EXPECT_EQ(searches()[0].queryValue(u"limit"_s), u"20"_s);
    EXPECT_TRUE(searches()[0].queryValue(u"search"_s).isEmpty());

    type(u"  "_s);
    EXPECT_FALSE(model->isSearching()) << "spaces are text to the picker";
    clock.advance(349ms);
    EXPECT_FALSE(model->isSearching());
    clock.advance(1ms);
    ASSERT_TRUE(searched(2));
    ASSERT_TRUE(finished());
    EXPECT_TRUE(searches()[1].queryValue(u"search"_s).isEmpty()) << "the editor trims them away";
}

TEST_F(PickerSearch, ClosingDuringTheWaitSendsNothing)
{
    type(u"trà"_s);
    clock.advance(300ms);
    helper->stop();
    EXPECT_EQ(clock.sleepers(), 0);
    clock.advance(1000ms);
    EXPECT_FALSE(model->isSearching());

    // Opened again over an emptied field: that search is the first the service sees.
    type(QString());
    ASSERT_TRUE(searched(1));
    ASSERT_TRUE(finished());
    ASSERT_EQ(searches().size(), 1);
    EXPECT_TRUE(searches()[0].queryValue(u"search"_s).isEmpty());
}

TEST(OrderFormRows, DeletingPositionsRemovesExactlyThoseLines)
{
    const struct {
        const char* name;
        QList<int> positions;
        QStringList left;
    } cases[] = {
        {"2 then 0", {2, 0}, {u"b"_s, u"d"_s}},
        {"0 then 2", {0, 2}, {u"b"_s, u"d"_s}},
        {"the last three, backwards", {3, 2, 1}, {u"a"_s}},
        {"a position twice, one outside", {1, 1, 7, -1}, {u"a"_s, u"c"_s, u"d"_s}},
    };
    marovelle::testing::HeldEditorService service;
    OrderStatusCatalog catalog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderViewModel model(service, catalog);
        for (const QString& id : {u"a"_s, u"b"_s, u"c"_s, u"d"_s}) {
            Product product;
            product.id = id;
            product.name = id;
            model.add(product, 1, {});
        }
        model.removePositions(c.positions);
        QStringList left;
        for (const CartLine& line : model.lines())
            left.append(line.id());
        EXPECT_EQ(left, c.left);
    }
}

TEST(OrderFormRows, DiscountIsReadWithTheUsersLocaleAndOnlyFinite)
{
    // The test programs pin vi_VN: "." groups thousands and "," marks decimals.
    const struct {
        const char* name;
        QString typed;
        double discount;
        bool readable;
    } cases[] = {
        {"grouped thousands", u"5.000"_s, 5000, true},
        {"a decimal comma", u"2,5"_s, 2.5, true},
        {"spaces around", u" 7000 "_s, 7000, true},
        {"infinity changes nothing", u"inf"_s, 1000, false},
        {"not a number changes nothing", u"nan"_s, 1000, false},
        {"letters change nothing", u"năm nghìn"_s, 1000, false},
        {"an emptied field is no discount", QString(), 0, true},
    };
    marovelle::testing::HeldEditorService service;
    OrderStatusCatalog catalog;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderViewModel model(service, catalog);
        model.setDiscount(1000);
        model.setDiscountText(c.typed);
        EXPECT_EQ(model.discount(), c.discount);
        // Text that is no number is said, not silently passed over.
        EXPECT_EQ(model.discountProblem(), c.readable ? std::nullopt : std::optional(u"Giảm giá không hợp lệ"_s));
        model.setDiscountText(u"0"_s);
        EXPECT_EQ(model.discountProblem(), std::nullopt) << "mended";
    }
}

} // namespace
