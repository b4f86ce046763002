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

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

std::shared_ptr<DemoChatStore> DemoSeed::install(FakeService& service, FakeIdentity& identity)
{
    CoreReplies::install(service);
    std::shared_ptr<DemoChatStore> chats = DemoChatStore::install(service);
    DemoCustomers::install(service, [weak = std::weak_ptr<DemoChatStore>(chats)](const QString& customerId) {
        const auto store = weak.lock();
        return store ? store->conversationsOf(customerId) : QJsonArray();
    });
    DemoCalls::install(service);
    identity.addPasswordAccount(CoreReplies::userId(), email(), password());

    // No photo address: the try-out never reaches out to the internet.
    service.on("POST", u"/api/auth/login"_s,
               FakeReply::json(R"({"user":{"id":"u-lan","email":"lan@tiembanh.vn","display_name":"Nguyễn Thị Lan"},)"
                               R"("workspaces":[{"id":"ws-own","name":"Tiệm Bánh Lan","owner_id":"u-lan"},)"
                               R"({"id":"ws-team","name":"Cửa hàng Phố Huế","owner_id":"u-boss"}]})"));
    service.on("GET", u"/api/workspaces/ws-own/members"_s,
               FakeReply::json(R"([{"id":"m-1","user":{"id":"u-lan","email":"lan@tiembanh.vn"},"permissions":[],"groups":[]},)"
                               R"({"id":"m-2","user":{"id":"u-minh","email":"minh@tiembanh.vn"},)"
                               R"("permissions":["inbox:view","inbox:reply","chat:use"],"groups":[]}])"));
    service.on("GET", u"/api/workspaces/ws-team/members"_s,
               FakeReply::json(R"([{"id":"m-3","user":{"id":"u-boss","email":"boss@phohue.vn"},"permissions":[],"groups":[]},)"
                               R"({"id":"m-4","user":{"id":"u-lan"},"permissions":["inbox:view","inbox:reply"],)"
                               R"("groups":[{"id":"g-sales","name":"Bán hàng","permissions":["orders:view","orders:manage"]}]},)"
                               R"({"id":"m-5","user":{"id":"u-hoa","email":"hoa@phohue.vn"},"permissions":["inbox:view"],"groups":[]}])"));
    DemoOrderEditing::install(service, DemoOrders::install(service));
    DemoInvoices::install(service);
    DemoInternalChat::install(service);
    DemoAssistant::install(service);
    // The try-out never registers a device (this platform has no push token), so a test notification goes
    // nowhere, as the service would answer.
    service.on("POST", u"/api/devices/test"_s, FakeReply::json(R"({"total":0,"sent":0})"));
    return chats;
}

} // namespace marovelle::fakes
