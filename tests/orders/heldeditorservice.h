/*
 * Lets a test decide when a search finishes and with what, so that late and out-of-order answers
 * can be played through. HeldReply parks a coroutine on shared state until release() or fail()
 * stores the outcome and wakes it. HeldEditorService appends a record holding such a reply for
 * each search before it waits, so the test picks the record from the list and settles it. The
 * remaining calls note their arguments, where there are any, and run a function that the test can
 * replace.
 */
#pragma once

// An order editor service in memory. Product and customer searches wait until the test releases them, in
// any order; every other call answers at once from what the test set, and every call is recorded.

#include "api/apierror.h"
#include "foundation/cancellation.h"
#include "orders/orderservice.h"

#include <exception>
#include <functional>
#include <memory>

namespace marovelle::testing {

// One answer that is settled by hand. Either side may come first: settling before wait() is as
// good as settling after it.
template<typename T>
class HeldReply {
public:
    QCoro::Task<T> wait()
    {
        // The coroutine holds the state itself, so it can still finish if the HeldReply is gone by
        // the time it resumes.
        const auto state = m_state;
        Suspension until(
            [state](Suspension::Completion done) {
                // The completion is stored before the flag is read. If the reply was already
                // released, it has to be called here, because finish() has run and would not call
                // it again.
                state->done = std::move(done);
                if (state->released)
                    state->done();
            },
            [] {});
        co_await until;
        if (state->error)
            std::rethrow_exception(state->error);
        // Hands out a copy and leaves the stored reply in place. Reading it needs a value, which
        // release() sets.
        co_return T(*state->reply);
    }
    void release(T reply) { finish(std::move(reply), nullptr); }
    // The error must not be null: wait() takes a null error for success and would read a reply
    // that was never set.
    void fail(std::exception_ptr error) { finish(std::nullopt, std::move(error)); }

private:
    struct State {
        std::optional<T> reply;
        std::exception_ptr error;
        Suspension::Completion done;
        bool released = false;
    };
    // The outcome and the flag are set before the completion is called, since that call may resume
    // wait() at once and it reads them.
    void finish(std::optional<T> reply, std::exception_ptr error)
    {
        m_state->reply = std::move(reply);
        m_state->error = std::move(error);
        m_state->released = true;
        if (m_state->done)
            m_state->done();
    }
    // Copies of a HeldReply point to the same state, so settling one wakes a waiter on the other.
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

class HeldEditorService final : public OrderService {
public:
    struct ProductSearch {
        std::optional<QString> search;
        int limit = 0;
        HeldReply<QList<Product>> reply;
    };
    struct CustomerSearch {
        QString query;
        HeldReply<QList<OrderCustomer>> reply;
    };
    struct Message {
        QString conversationId;
        QString text;
        QString orderId;
        bool operator==(const Message&) const = default;
    };

    // Shared pointers, so that the waiting coroutine and the test hold the same record however the
    // list grows or changes meanwhile.
    QList<std::shared_ptr<ProductSearch>> productSearches;
    QList<std::shared_ptr<CustomerSearch>> customerSearches;
    QList<CreateOrderRequest> created;
    QList<QPair<QString, CreateOrderRequest>> updated;
    QList<Message> messages;
    QList<QPair<QString, QString>> drafts; // conversation, message
    QStringList productLoads;

    // Answers both create and update. As set here it gives id o1 for an update too, whichever id
    // was passed.
    std::function<CreatedOrder(const CreateOrderRequest&)> saveReply = [](const CreateOrderRequest&) {
        return CreatedOrder{QStringLiteral("o1"), QStringLiteral("DH001"), 0, {}, {}, {}};
    };
    // Empty means that messages succeed. To make one fail, set a function that throws.
    std::function<void()> messageFails;
    std::function<OrderDraft()> draftReply = [] { return OrderDraft{}; };
    // This and productReply have no default. A test must set them before order() or product() is
    // called, as calling an empty std::function throws std::bad_function_call.
    std::function<OrderDetail(const QString&)> orderReply;
    std::function<Product(const QString&)> productReply;
    std::function<QList<OrderOptionDef>()> optionsReply = [] { return QList<OrderOptionDef>(); };

    QCoro::Task<QList<Product>> products(std::optional<QString> search, int limit) override
    {
        auto call = std::make_shared<ProductSearch>(ProductSearch{std::move(search), limit, {}});
        productSearches.append(call);
        co_return co_await call->reply.wait();
    }
    QCoro::Task<QList<OrderCustomer>> searchCustomers(QString query) override
    {
        auto call = std::make_shared<CustomerSearch>(CustomerSearch{std::move(query), {}});
        customerSearches.append(call);
        co_return co_await call->reply.wait();
    }
    QCoro::Task<CreatedOrder> createOrder(CreateOrderRequest request) override
    {
        created.append(request);
        co_return saveReply(request);
    }
    QCoro::Task<CreatedOrder> updateOrder(QString id, CreateOrderRequest request) override
    {
        updated.append({id, request});
        co_return saveReply(request);
    }
    QCoro::Task<> sendOrderMessage(QString conversationId, QString text, QString orderId) override
    {
        // Recorded before the hook runs, so a message that fails is still seen as attempted.
        messages.append({conversationId, text, orderId});
        if (messageFails)
            messageFails();
        co_return;
    }
    QCoro::Task<OrderDraft> aiOrderDraft(QString conversationId, QString messageId) override
    {
        drafts.append({conversationId, messageId});
        co_return draftReply();
    }
    QCoro::Task<OrderDetail> order(QString id) override { co_return orderReply(id); }
    QCoro::Task<Product> product(QString id) override
    {
        productLoads.append(id);
        co_return productReply(id);
    }
    QCoro::Task<QList<OrderOptionDef>> orderOptions() override { co_return optionsReply(); }
};

} // namespace marovelle::testing
