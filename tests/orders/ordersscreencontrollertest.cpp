// The orders screen's own decisions: the stored extra fields and sort of a workspace, cleaned against the
// workspace's option definitions and written back, and the extra lines of one row.

#include "api/apierror.h"
#include "heldorderservice.h"
#include "orders/ordersscreencontroller.h"
#include "orders/orderstatuscatalog.h"
#include "testsupport.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::HeldOrderService;

namespace {

// Runs the orders screen controller over a temporary settings file and an in-memory order service.
// Most tests first write preferences for a workspace, then start a controller, which reads them,
// receives the option definitions, drops what those no longer allow and writes the result back.
// The checks therefore look at both the controller and the file. Further tests cover choices made
// on the running screen, status chips fed by a catalog, and the static function that builds the
// extra lines of a row.
OrderOptionDef option(const QString& key, const QString& name, bool active = true)
{
    OrderOptionDef def;
    def.id = u"def-"_s + key;
    def.key = key;
    def.name = name;
    def.active = active;
    return def;
}

// The parameters are taken by value because a coroutine keeps its own copies of them; references
// could dangle once the caller's lambda has returned.
QCoro::Task<QList<OrderOptionDef>> definitions(QList<OrderOptionDef> defs, bool fail)
{
    // Thrown inside a coroutine, the error is kept in the task and reaches whoever awaits it, as a
    // failed request would, rather than escaping from the call.
    if (fail)
        throw APIError(500, u"Lỗi máy chủ"_s);
    co_return defs;
}

// Gives each test its own settings file, so nothing stored by one test or by the user's real
// application leaks into another.
class OrdersScreenControllerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without a usable directory.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A controller for workspace "ws-1" over the stored preferences, its definitions loaded (or failed).
    std::unique_ptr<OrdersScreenController> start(QList<OrderOptionDef> defs, bool fail = false)
    {
        auto controller = std::make_unique<OrdersScreenController>();
        // The lambda copies the definitions and the flag, since the controller may call it after
        // the arguments here are gone. The workspace id must match the suffix of the preference
        // keys used in the tests.
        controller->attach(service, [defs, fail] { return definitions(defs, fail); }, &prefs, u"ws-1"_s);
        // The definitions come without suspending, so loading may already be over when attach
        // returns. Waiting for a signal that was sent before the spy existed would time out.
        if (!controller->workspaceLoaded()) {
            QSignalSpy done(controller.get(), &OrdersScreenController::workspaceLoadedChanged);
            // The wait has to succeed for failed definitions too: loaded means that the attempt
            // has ended.
            EXPECT_TRUE(done.wait());
        }
        return controller;
    }

    // Declared before the settings because their path comes from it. Members are destroyed in
    // reverse, so the settings are written out before the directory is removed.
    QTemporaryDir dir;
    QSettings prefs{dir.filePath(u"prefs.ini"_s), QSettings::IniFormat};
    // No test here releases a reply, so the requests for orders stay open and the checks depend on
    // preferences and definitions alone.
    std::shared_ptr<HeldOrderService> service = std::make_shared<HeldOrderService>();
};

TEST_F(OrdersScreenControllerTest, ThreeStoredFieldsBecomeTheFirstTwoAndAreWrittenBack)
{
    prefs.setValue(u"orderListFields.ws-1"_s, QStringList{u"builtin:note"_s, u"option:size"_s, u"builtin:phone"_s});
    const auto controller = start({option(u"size"_s, u"Cỡ"_s)});

    // "option:size" survives because its definition is active; the phone goes only because it is
    // third.
    const QStringList firstTwo{u"builtin:note"_s, u"option:size"_s};
    EXPECT_EQ(controller->listFields(), firstTwo);
    // The shortened list replaces the stored one, so the next start reads a valid selection.
    EXPECT_EQ(prefs.value(u"orderListFields.ws-1"_s).toStringList(), firstTwo);
}

TEST_F(OrdersScreenControllerTest, StoredSortIsAppliedOnlyWhenItReads)
{
    struct Case {
        const char* name;
        // No value leaves the key out of the file, which differs from storing an unreadable text.
        std::optional<QString> stored;
        OrderSort expected;
    };
    const Case cases[] = {
        {"ascending total", u"asc:total"_s, OrderSort{u"total"_s, true}},
        {"other prefix", u"up:total"_s, OrderSort::defaultSort()},
        {"nothing after the colon", u"asc:"_s, OrderSort::defaultSort()},
        {"no colon", u"total"_s, OrderSort::defaultSort()},
        {"nothing stored", std::nullopt, OrderSort::defaultSort()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings outlive each row, and the controller writes its sort back. Without
        // clearing, the row with nothing stored would read what the previous row left.
        prefs.clear();
        if (c.stored)
            prefs.setValue(u"orderListSort.ws-1"_s, *c.stored);
        const auto controller = start({});
        EXPECT_EQ(controller->model()->sort(), c.expected);
        // The sort in force is stored in every row, so "up:total", and even a missing key, end up
        // as "desc:created_at".
        EXPECT_EQ(prefs.value(u"orderListSort.ws-1"_s).toString(), c.expected.stored());
    }
}

TEST_F(OrdersScreenControllerTest, SortOnAnOptionNoLongerActiveFallsBackAndIsStored)
{
    prefs.setValue(u"orderListSort.ws-1"_s, u"asc:option:size"_s);
    // The definition still exists but is inactive, which is enough to make the stored sort
    // invalid.
    const auto controller = start({option(u"size"_s, u"Cỡ"_s, false)});

    EXPECT_EQ(controller->model()->sort(), OrderSort::defaultSort());
    EXPECT_EQ(prefs.value(u"orderListSort.ws-1"_s).toString(), u"desc:created_at"_s);
    EXPECT_EQ(controller->sortLabel(), u"Thời gian tạo ↓"_s);
}

TEST_F(OrdersScreenControllerTest, FailedDefinitionsKeepStoredOptionFieldsAndSortUnwritten)
{
    // Without definitions nobody can tell whether "option:size" still exists. Treating the failure
    // as an empty list would drop the user's choice for good after one bad request.
    const QStringList stored{u"option:size"_s, u"builtin:phone"_s};
    prefs.setValue(u"orderListFields.ws-1"_s, stored);
    prefs.setValue(u"orderListSort.ws-1"_s, u"asc:option:size"_s);
    // The second argument makes the definitions fail; the same empty list delivered successfully
    // would remove the option.
    const auto controller = start({}, true);

    EXPECT_EQ(controller->listFields(), stored);
    EXPECT_EQ(controller->model()->sort(), (OrderSort{u"option:size"_s, true}));
    // The file must still hold the option, so that a later start with working definitions can
    // judge it.
    EXPECT_EQ(prefs.value(u"orderListFields.ws-1"_s).toStringList(), stored);
    EXPECT_EQ(prefs.value(u"orderListSort.ws-1"_s).toString(), u"asc:option:size"_s);
}

TEST_F(OrdersScreenControllerTest, ChoicesAreStoredAsTheyAreMade)
{
    const auto controller = start({option(u"size"_s, u"Cỡ"_s)});

    EXPECT_TRUE(controller->toggleField(u"builtin:phone"_s));
    EXPECT_TRUE(controller->toggleField(u"option:size"_s));
    // The selection is already at its limit of two, so the toggle reports false and changes
    // nothing.
    EXPECT_FALSE(controller->toggleField(u"builtin:note"_s));
    // Positions count from 1 in the order of choice. Once the phone is taken out, the size moves
    // from 2 to 1.
    EXPECT_EQ(controller->fieldPosition(u"option:size"_s), 2);
    EXPECT_TRUE(controller->toggleField(u"builtin:phone"_s));
    EXPECT_EQ(controller->fieldPosition(u"option:size"_s), 1);
    EXPECT_EQ(prefs.value(u"orderListFields.ws-1"_s).toStringList(), QStringList{u"option:size"_s});

    controller->setSortAscending(true);
    controller->chooseSortField(u"total"_s);
    // Direction and field share one stored text, so changing either rewrites both.
    EXPECT_EQ(prefs.value(u"orderListSort.ws-1"_s).toString(), u"asc:total"_s);
    controller->resetSort();
    // A reset stores the default sort instead of removing the key.
    EXPECT_EQ(prefs.value(u"orderListSort.ws-1"_s).toString(), u"desc:created_at"_s);
}

// A workspace's own statuses, for the catalog.
class StatusListService final : public OrderListService {
public:
    QList<OrderStatus> statuses;

    // The catalog test needs only the status list; the other overrides return empty results so
    // that the class can be created.
    QCoro::Task<OrderPage> orders(std::optional<OrderStatus>, std::optional<QString>, std::optional<QDateTime>, int,
                                  int) override
    {
        co_return OrderPage{};
    }
    QCoro::Task<OrderDetail> setOrderStatus(QString, OrderStatus) override { co_return OrderDetail{}; }
    QCoro::Task<OrderDetail> order(QString) override { co_return OrderDetail{}; }
    // Replies without suspending, from whatever the test put in the list beforehand.
    QCoro::Task<QList<OrderStatus>> orderStatuses() override { co_return statuses; }
};

TEST_F(OrdersScreenControllerTest, StatusColoursThatDoNotReadAreGrayAndTheFilterKeepsItsKey)
{
    const auto controller = start({});
    OrderStatusCatalog catalog;
    controller->setCatalogObject(&catalog);
    // The filter is set while the catalog still shows its built-in statuses, so the load below has
    // to replace the list underneath it.
    controller->setStatusFilter(u"pending"_s);
    ASSERT_EQ(controller->statusFilter(), u"pending"_s);

    StatusListService statuses;
    // The key "pending" comes back with a new title and colour. Six hex digits read even without a
    // hash sign, while the three-digit form and a missing colour do not.
    statuses.statuses = {OrderStatus{u"pending"_s, u"Mới đặt"_s, u"10b981"_s},
                         OrderStatus{u"short"_s, u"Ngắn"_s, u"#abc"_s}, OrderStatus{u"none"_s, u"Không màu"_s, std::nullopt}};
    marovelle::testing::await(catalog.load(statuses, u"ws-1"_s, false));

    const QList<OrderStatusChip> chips = controller->statusChips();
    // Fatal, because the chips are read by index next.
    ASSERT_EQ(chips.size(), 3);
    const QColor gray(0x8e, 0x8e, 0x93);
    // "10b981" splits into the bytes 10, b9 and 81.
    EXPECT_EQ(chips.at(0).color, QColor(0x10, 0xb9, 0x81));
    EXPECT_EQ(chips.at(1).color, gray);
    EXPECT_EQ(chips.at(2).color, gray);
    // Renamed and recoloured, the status is still the filter in force.
    EXPECT_EQ(controller->statusFilter(), u"pending"_s);
}

TEST(OrdersScreenExtras, SkipFieldsWithoutValueAndGiveUnknownTitlesEmpty)
{
    OrderDetail order;
    order.id = u"o1"_s;
    order.customerPhone = u" 0901 "_s;
    order.note = u"  "_s;
    // The option carries a name of its own, yet the title is looked up only in the table passed
    // in, so the expected title for it is empty.
    order.options = {OrderOptionValue{u"size"_s, u"Cỡ"_s, OptionValue{CustomFieldValue::text(u"L"_s)}, std::nullopt}};
    const QHash<QString, QString> titles{{u"builtin:phone"_s, u"Điện thoại khách"_s},
                                         {u"builtin:note"_s, u"Ghi chú"_s}};

    struct Case {
        const char* name;
        QStringList fields;
        // The lines follow the order of the chosen fields. A field without a value leaves no gap,
        // as the blank note shows.
        QList<OrdersScreenController::Extra> expected;
    };
    const Case cases[] = {
        {"a value", {u"builtin:phone"_s}, {{u"Điện thoại khách"_s, u"0901"_s}}},
        {"no value skipped", {u"builtin:note"_s, u"builtin:phone"_s}, {{u"Điện thoại khách"_s, u"0901"_s}}},
        {"unknown title", {u"option:size"_s}, {{QString(), u"L"_s}}},
        {"none chosen", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OrdersScreenController::extras(order, c.fields, titles), c.expected);
    }
}

} // namespace
