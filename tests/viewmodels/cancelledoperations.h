#pragma once

// What the rows of the cancelled-operations table (cancelledoperationstest.cpp) are made of: the try-out's service
// with one route held, and one operation of one view model over it.

#include "api/apitestfixture.h"
#include "conversations/apichatservice.h"
#include "fakes/demo/demochatstore.h"
#include "fakes/demo/demoseed.h"
#include "foundation/clock.h"
#include "orders/orderstatuscatalog.h"
#include "testsupport.h"

#include <QObject>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>

namespace marovelle::testing::cancelled {

// The try-out's service and an API client in its own workspace ("Tiệm Bánh Lan"). While a route is held, its
// replies wait at the gate; every other request is answered.
class Demo {
public:
    Demo()
    {
        EXPECT_TRUE(service.start());
        chats = fakes::DemoSeed::installService(service);
        client = std::make_unique<APIClient>(service.baseUrl(), tokens, network);
        client->setWorkspace(QStringLiteral("ws-own"));
        service.setReplyRewrite([this](const fakes::RecordedRequest& request, fakes::FakeReply& reply) {
            if (m_held && request.method == m_held->method && fakes::FakeService::matches(m_held->path, request.path))
                reply.gate = m_held->gate;
        });
    }
    Demo(const Demo&) = delete;
    Demo& operator=(const Demo&) = delete;

    void hold(const QByteArray& method, const QString& path, const fakes::ReplyGate& gate)
    {
        m_held = Held{method, path, gate};
    }
    void letGo() { m_held.reset(); }

    // The adapter of one feature over the client, one per demo.
    template <class Service> std::shared_ptr<Service> use()
    {
        std::shared_ptr<void>& slot = m_services[std::type_index(typeid(Service))];
        if (!slot)
            slot = std::make_shared<Service>(*client);
        return std::static_pointer_cast<Service>(slot);
    }

    // A conversation of the demo's inbox: where sends go.
    QString someConversation()
    {
        return await(use<APIChatService>()->conversations(std::nullopt, std::nullopt, 1, 20)).data.first().id;
    }

    fakes::FakeService service;
    QNetworkAccessManager network;
    std::shared_ptr<ScriptedTokens> tokens = std::make_shared<ScriptedTokens>();
    std::unique_ptr<APIClient> client;
    std::shared_ptr<fakes::DemoChatStore> chats; // the conversations, for a customer to write into
    ManualClock clock;
    OrderStatusCatalog statuses;

private:
    struct Held {
        QByteArray method;
        QString path;
        fakes::ReplyGate gate;
    };
    std::map<std::type_index, std::shared_ptr<void>> m_services;
    std::optional<Held> m_held;
};

// One operation of one model, made over the demo in the state the operation starts from.
struct Subject {
    std::shared_ptr<QObject> model;
    std::function<QCoro::Task<>()> operation;
    std::function<bool()> wentThrough;          // asked after the operation ran again to its end
    std::function<QVariantMap()> unlisted = {}; // what the model shows but holds in no property
    // The operation as it runs again, when the service took the cancelled one already (its reply was held, not
    // its request) and cannot take it twice: a removal removes another row.
    std::function<QCoro::Task<>()> again = {};
};

struct Case {
    const char* name;
    QByteArray method;
    QString path; // the route whose reply is held
    std::function<Subject(Demo&)> make;
};

// The rows of the customers, orders, shipping, invoice and payment QR view models, and those of the chats, the
// reminders and the team.
QList<Case> salesCases();
QList<Case> teamworkCases();

} // namespace marovelle::testing::cancelled
