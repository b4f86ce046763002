// Every user operation of a view model that fails is reported exactly once, under its own where-tag, and
// shows its text where the screen shows failures; the same holds for every operation of every model here.

#include "api/apierror.h"
#include "customers/customersviewmodel.h"
#include "customers/memorycustomerservice.h"
#include "fakes/memoryreminderservice.h"
#include "fakes/reportcapture.h"
#include "foundation/clock.h"
#include "orders/heldorderservice.h"
#include "orders/ordersviewmodel.h"
#include "reminders/internalremindersviewmodel.h"
#include "team/memoryteamservice.h"
#include "team/teamviewmodel.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

// Given to the services that are failed with an APIError, and compared whole with what the screen
// shows.
const QString failure = u"Máy chủ đang bận"_s;

// What the screen shows after the operation: the model's error text, or the text of the signal that
// carries the failure of an operation whose screen shows it elsewhere.
using Perform = std::function<QString(const QString& operation, const QString& failing)>;

// Loads once without trouble, then makes the service refuse the one named method and runs the
// operation. The first load is needed because setEnabled and remove act on the first item shown.
QString reminders(const QString& operation, const QString& failing) {
    auto service = std::make_shared<fakes::MemoryReminderService>();
    InternalReminder stored;
    stored.id = u"r-1"_s;
    stored.createdBy = u"u-lan"_s;
    stored.title = u"Kiểm kho"_s;
    stored.enabled = true;
    service->stored = {stored};
    // A fixed time in a fixed zone, shared by the model and the draft below, so the outcome does
    // not depend on when or where the test runs.
    ManualClock clock(QDateTime(QDate(2025, 3, 1), QTime(10, 0), QTimeZone("Asia/Ho_Chi_Minh")));
    InternalRemindersViewModel model(u"c-1"_s, service, u"u-lan"_s, false);
    model.setClock(clock);
    await(model.load());
    // Set only after the first load: with "reminders" refused earlier, that load would fail too,
    // and the row would see two reports instead of one.
    service->failing = {failing};
    if (operation == u"load")
        await(model.load());
    else if (operation == u"create" || operation == u"update") {
        ReminderDraft draft = ReminderDraft::fresh(clock.now());
        draft.title = u"Đối soát"_s;
        // Without an id save() creates, with one it updates. The two rows therefore refuse
        // different service methods but expect the same where-tag.
        const std::optional<QString> id = operation == u"update" ? std::optional(stored.id) : std::nullopt;
        EXPECT_FALSE(await(model.save(draft, id)));
    } else if (operation == u"setEnabled")
        await(model.setEnabled(model.items().first(), false));
    else if (operation == u"remove")
        await(model.remove(model.items().first()));
    else
        ADD_FAILURE() << "no such operation";
    return model.errorText();
}

// Works like reminders(): a clean load, then one refused method. The model runs as the owner, and
// the seller is the member that the operations act on.
QString team(const QString& operation, const QString& failing) {
    auto service = std::make_shared<MemoryTeamService>();
    TeamMember owner;
    owner.id = u"m-owner"_s;
    owner.userId = u"u-owner"_s;
    TeamMember seller;
    seller.id = u"m-sale"_s;
    seller.userId = u"u-sale"_s;
    service->memberList = {owner, seller};
    service->groupList = {TeamGroup{u"g-sale"_s, u"Sale"_s, {}, {}, false}};
    TeamViewModel model(service, u"ws-1"_s, u"u-owner"_s, {});
    await(model.load());
    // The load has two rows, one refusing the members and one the groups; whichever of them fails,
    // a single report is expected.
    service->failing = {failing};
    const DataScope scope{true, {}, {}};
    if (operation == u"load")
        await(model.load());
    else if (operation == u"invite")
        EXPECT_FALSE(await(model.invite(u"moi@shop.vn"_s, {})));
    else if (operation == u"resendInvite")
        EXPECT_FALSE(await(model.resendInvite(seller)));
    else if (operation == u"updateMember")
        EXPECT_FALSE(await(model.updateMember(seller, {}, {}, scope)));
    else if (operation == u"remove")
        EXPECT_FALSE(await(model.remove(seller)));
    else if (operation == u"saveGroup")
        EXPECT_FALSE(await(model.saveGroup(std::nullopt, u"Kho"_s, {}, scope)));
    else if (operation == u"deleteGroup")
        EXPECT_FALSE(await(model.deleteGroup(model.groups().first())));
    else
        ADD_FAILURE() << "no such operation";
    return model.errorText();
}

// Differs from the two above in that setLabels hands its text back to the caller, so the text is
// looked for in two places.
QString customers(const QString& operation, const QString& failing) {
    MemoryCustomerService service;
    QList<Customer> rows;
    for (int i = 0; i < 25; ++i) {
        Customer row;
        row.id = u"c-%1"_s.arg(i);
        row.name = u"Khách %1"_s.arg(i);
        rows.append(row);
    }
    // 25 rows of a total of 60 leave 35 to fetch, so loadMore has a next page to ask for and can
    // fail.
    service.immediate.insert(u"customers"_s, Paged<Customer>{rows, 60, 1, 25});
    service.immediate.insert(u"labels"_s, QList<CustomerLabel>{});
    CustomersViewModel model(service);
    await(model.reload());
    // For reload and loadMore the key "customers" now has both a ready answer and a failure, and
    // the rows count on the failure winning.
    service.failing.insert(failing, std::make_exception_ptr(APIError(500, failure)));
    QString shown;
    if (operation == u"reload")
        await(model.reload());
    else if (operation == u"loadMore")
        await(model.loadMore());
    else if (operation == u"setLabels")
        shown = await(model.setLabels({u"l-1"_s}, rows.first().id)).value_or(QString());
    else
        ADD_FAILURE() << "no such operation";
    // A returned text comes first. For reload and loadMore, and for a setLabels without a text,
    // this falls back to the model's own.
    return shown.isEmpty() ? model.errorText() : shown;
}

// The second argument is ignored because this service is failed as a whole, not by method; the
// rows pass an empty name for it.
QString orders(const QString& operation, const QString&) {
    HeldOrderService service;
    QList<OrderDetail> rows;
    for (int i = 0; i < 20; ++i) {
        OrderDetail row;
        row.id = u"o-%1"_s.arg(i);
        row.status = u"new"_s;
        rows.append(row);
    }
    OrdersViewModel model(service);
    // The reload has to be started before there is a call 0 to release, and awaited only after the
    // release; awaiting it first would wait for an answer nobody gives.
    auto first = model.reload();
    service.release(0, OrderPage{rows, 50});
    await(std::move(first));
    // From here a call is refused without being released, so the operations below can be awaited
    // directly. The page of 20 out of 50 leaves a next one to ask for.
    service.failing = std::make_exception_ptr(APIError(500, failure));
    if (operation == u"reload")
        await(model.reload());
    else if (operation == u"loadMore")
        await(model.loadMore());
    else
        ADD_FAILURE() << "no such operation";
    return model.errorText();
}

// One operation with one refused service method. The strings given to perform choose the branch
// and the refusal, where is the tag expected in the report, and viewModel only labels the trace.
struct Case {
    const char* viewModel;
    Perform perform;
    QString operation;
    QString failing; // what the service refuses
    QString where;
    bool shown; // whether the text is still shown afterwards (a next page fails quietly: the list keeps its rows)
};

} // namespace

TEST(FailureReports, EveryFailedOperationIsReportedOnceUnderItsWhereTag) {
    // The reminder and team services are told just the name of the method to refuse, so the text
    // is their own and is recognised by this beginning.
    const QString serverBusy = u"Không được: "_s;
    const Case cases[] = {
        {"reminders", reminders, u"load"_s, u"reminders"_s, u"InternalRemindersViewModel.load"_s, true},
        {"reminders", reminders, u"create"_s, u"createReminder"_s, u"InternalRemindersViewModel.save"_s, true},
        {"reminders", reminders, u"update"_s, u"updateReminder"_s, u"InternalRemindersViewModel.save"_s, true},
        // The list reloads after a switch either way, which clears the text it showed meanwhile.
        {"reminders", reminders, u"setEnabled"_s, u"setReminderEnabled"_s, u"InternalRemindersViewModel.setEnabled"_s,
         false},
        {"reminders", reminders, u"remove"_s, u"deleteReminder"_s, u"InternalRemindersViewModel.remove"_s, true},
        {"team", team, u"load"_s, u"teamMembers"_s, u"TeamViewModel.load"_s, true},
        {"team", team, u"load"_s, u"teamGroups"_s, u"TeamViewModel.load"_s, true},
        {"team", team, u"invite"_s, u"inviteMember"_s, u"TeamViewModel.invite"_s, true},
        {"team", team, u"resendInvite"_s, u"resendInvite"_s, u"TeamViewModel.resendInvite"_s, true},
        {"team", team, u"updateMember"_s, u"updateMember"_s, u"TeamViewModel.updateMember"_s, true},
        {"team", team, u"remove"_s, u"removeMember"_s, u"TeamViewModel.remove"_s, true},
        {"team", team, u"saveGroup"_s, u"saveGroup"_s, u"TeamViewModel.saveGroup"_s, true},
        {"team", team, u"deleteGroup"_s, u"deleteGroup"_s, u"TeamViewModel.deleteGroup"_s, true},
        {"customers", customers, u"reload"_s, u"customers"_s, u"CustomersViewModel.reload"_s, true},
        {"customers", customers, u"loadMore"_s, u"customers"_s, u"CustomersViewModel.loadMore"_s, false},
        {"customers", customers, u"setLabels"_s, u"setCustomerLabels"_s, u"CustomersViewModel.setLabels"_s, true},
        {"orders", orders, u"reload"_s, {}, u"OrdersViewModel.reload"_s, true},
        {"orders", orders, u"loadMore"_s, {}, u"OrdersViewModel.loadMore"_s, false},
    };
    for (const Case& c : cases) {
        // The refused method is part of the trace because the two team load rows are otherwise
        // alike.
        SCOPED_TRACE(std::string(c.viewModel) + " " + c.operation.toStdString() + " (" + c.failing.toStdString() + ")");
        // A new capture for each row, in place before the model exists, so a report made by the
        // preparing load would also break the count of one.
        fakes::ReportCapture reports;
        const QString shown = c.perform(c.operation, c.failing);
        // An ASSERT, since first() below needs an entry. It ends the whole test, so the rows after
        // a wrong count do not run.
        ASSERT_EQ(reports.entries().size(), 1);
        EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), c.where);
        EXPECT_TRUE(reports.entries().first().hasError);
        if (c.shown) {
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_TRUE(shown == failure || shown.startsWith(serverBusy)) << shown.toStdString();
        } else {
            // The opposite is checked as strictly: a text still standing here fails the row.
            EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
        }
    }
}
