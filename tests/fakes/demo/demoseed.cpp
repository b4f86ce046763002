#include "demoseed.h"

#include "democalls.h"
#include "demoassistant.h"
#include "demochatstore.h"
#include "democustomers.h"
#include "demoorderediting.h"
#include "demointernalchat.h"
#include "demoinvoices.h"
#include "demoorders.h"
#include "fakes/corereplies.h"
#include "fakes/fakeidentity.h"
#include "fakes/fakeservice.h"
#include "fakes/teamstore.h"

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

// The teams of both workspaces. Their member lists are also where the session reads the user's rights: she
// owns "Tiệm Bánh Lan"; in "Cửa hàng Phố Huế" she holds the conversation rights herself and the order rights
// through "Bán hàng" (no internal chat).
void installTeams(FakeService& service)
{
    const QJsonObject vipOnly{{u"all_customers"_s, false}, {u"label_ids"_s, QJsonArray{u"lb-vip"_s}},
                              {u"customer_ids"_s, QJsonArray{}}};
    const QJsonObject everyone{{u"all_customers"_s, true}, {u"label_ids"_s, QJsonArray{}},
                               {u"customer_ids"_s, QJsonArray{}}};
    TeamStore::install(
        service, u"ws-own"_s,
        QJsonArray{TeamStore::member(u"m-1"_s, u"u-lan"_s, u"lan@tiembanh.vn"_s, u"Nguyễn Thị Lan"_s,
                                     QJsonArray{u"g-admin"_s}),
                   TeamStore::member(u"m-2"_s, u"u-minh"_s, u"minh@tiembanh.vn"_s, u"Trần Văn Minh"_s,
                                     QJsonArray{u"g-sales"_s}, QJsonArray{u"chat:use"_s}),
                   TeamStore::member(u"m-6"_s, u"u-thu"_s, u"thu@tiembanh.vn"_s, u"Lê Thu"_s, QJsonArray{u"g-care"_s}),
                   // The stock keeper of the internal chats: in no group, only the internal chat.
                   TeamStore::member(u"m-8"_s, u"u-dung"_s, u"dung.kho@tiembanh.vn"_s, u"Đặng Dũng"_s, QJsonArray{},
                                     QJsonArray{u"chat:use"_s}),
                   TeamStore::invitation(u"m-7"_s, u"tuan.nguyen@gmail.com"_s, QJsonArray{u"g-sales"_s},
                                         u"https://app.marovelle.vn/join/demo-7Kq2"_s)},
        QJsonArray{TeamStore::group(u"g-admin"_s, u"Quản trị"_s, {}, {}, true),
                   TeamStore::group(u"g-sales"_s, u"Bán hàng"_s,
                                    QJsonArray{u"inbox:view"_s, u"inbox:reply"_s, u"contacts:view"_s, u"orders:view"_s,
                                               u"orders:manage"_s},
                                    vipOnly),
                   TeamStore::group(u"g-care"_s, u"CSKH"_s,
                                    QJsonArray{u"inbox:view"_s, u"inbox:reply"_s, u"contacts:view"_s,
                                               u"contacts:manage"_s},
                                    everyone)});
    TeamStore::install(
        service, u"ws-team"_s,
        QJsonArray{TeamStore::member(u"m-3"_s, u"u-boss"_s, u"boss@phohue.vn"_s, u"Phạm Quốc Bảo"_s,
                                     QJsonArray{u"g-admin-2"_s}),
                   TeamStore::member(u"m-4"_s, u"u-lan"_s, u"lan@tiembanh.vn"_s, u"Nguyễn Thị Lan"_s,
                                     QJsonArray{u"g-sales-2"_s}, QJsonArray{u"inbox:view"_s, u"inbox:reply"_s}),
                   TeamStore::member(u"m-5"_s, u"u-hoa"_s, u"hoa@phohue.vn"_s, u"Đỗ Hoa"_s, QJsonArray{},
                                     QJsonArray{u"inbox:view"_s})},
        QJsonArray{TeamStore::group(u"g-admin-2"_s, u"Quản trị"_s, {}, {}, true),
                   TeamStore::group(u"g-sales-2"_s, u"Bán hàng"_s, QJsonArray{u"orders:view"_s, u"orders:manage"_s})});
}

} // namespace

std::shared_ptr<DemoChatStore> DemoSeed::install(FakeService& service, FakeIdentity& identity)
{
    identity.addPasswordAccount(CoreReplies::userId(), email(), password());
    return installService(service);
}

std::shared_ptr<DemoChatStore> DemoSeed::installService(FakeService& service)
{
    CoreReplies::install(service);
    std::shared_ptr<DemoChatStore> chats = DemoChatStore::install(service);
    // A chat's customer and its conversations keep one name: a rename on either side renames the other.
    const std::weak_ptr<DemoChatStore> weakChats = chats;
    const DemoCustomerRegister customers = DemoCustomers::install(
        service,
        [weakChats](const QString& customerId) {
            const auto store = weakChats.lock();
            return store ? store->conversationsOf(customerId) : QJsonArray();
        },
        [weakChats](const QString& customerId, const QString& name) {
            if (const auto store = weakChats.lock())
                store->customerRenamed(customerId, name);
        });
    chats->onContactRenamed(customers.rename);
    DemoCalls::install(service);

    // No photo address: the try-out never reaches out to the internet.
    service.on("POST", u"/api/auth/login"_s,
               FakeReply::json(R"({"user":{"id":"u-lan","email":"lan@tiembanh.vn","display_name":"Nguyễn Thị Lan"},)"
                               R"("workspaces":[{"id":"ws-own","name":"Tiệm Bánh Lan","owner_id":"u-lan"},)"
                               R"({"id":"ws-team","name":"Cửa hàng Phố Huế","owner_id":"u-boss"}]})"));
    installTeams(service);
    DemoOrderEditing::install(service, DemoOrders::install(service), customers.lookup);
    DemoInvoices::install(service);
    DemoInternalChat::install(service);
    DemoAssistant::install(service);
    // The try-out never registers a device (this platform has no push token), so a test notification goes
    // nowhere, as the service would answer.
    service.on("POST", u"/api/devices/test"_s, FakeReply::json(R"({"total":0,"sent":0})"));
    // The app registers as a print device on every start and then every 30 s while remote printing is on;
    // the demo sends it no print jobs, so taking the registration is all there is to do.
    service.on("PUT", u"/api/print/devices"_s, FakeReply::json(R"({"status":"ok"})"));
    return chats;
}

} // namespace marovelle::fakes
