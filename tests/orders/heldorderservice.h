/*
 * Lets a test hold back list pages and settle them by call number, to play through replies that
 * arrive late or out of order. Both orders() overloads end in one place, which records the query
 * as a Call and waits on its Held state. release() and fail() find that state through the index in
 * calls and wake the waiter. Status changes are not held: they are recorded and answered at once
 * by changeReply, or fail while failing is set.
 */
#pragma once

// An order list service in memory whose list replies wait until the test releases them, in any order.

#include "foundation/cancellation.h"
#include "orders/orderlistservice.h"

#include <exception>
#include <memory>

namespace marovelle::testing {

class HeldOrderService final : public OrderListService {
public:
    // The query of one list request along with its pending answer. The limit is not kept.
    struct Call {
        int page = 0;
        std::optional<OrderStatus> status;
        std::optional<QString> search;
        std::optional<QDateTime> from;
        OrderSort sort;

        struct Held {
            std::optional<OrderPage> reply;
            std::exception_ptr error;
            Suspension::Completion done;
            bool released = false;
        };
        // Shared, because a Call is copied into the list: the copy there and the waiting coroutine
        // must see the same answer.
        std::shared_ptr<Held> held = std::make_shared<Held>();
    };

    QList<Call> calls;
    QList<QPair<QString, QString>> statusChanges; // order id, status key
    // Has no default, so a test must set it before a status change that is meant to succeed.
    std::function<OrderDetail(const QString& id, const OrderStatus& status)> changeReply;
    // When set, every later call (pages and status changes) fails with it at once.
    std::exception_ptr failing;

    // The number is the position in calls, counted from 0 in the order the requests were made.
    // Requests that failed at once count too.
    void release(int call, OrderPage page) { finish(call, std::move(page), nullptr); }
    void fail(int call, std::exception_ptr error) { finish(call, std::nullopt, std::move(error)); }

    QCoro::Task<OrderPage> orders(std::optional<OrderStatus> status, std::optional<QString> search,
                                  std::optional<QDateTime> from, int page, int limit) override
    {
        OrderSort sort; // named: no temporaries inside co_await
        co_return co_await orders(std::move(status), std::move(search), std::move(from), std::move(sort), page, limit);
    }

    QCoro::Task<OrderPage> orders(std::optional<OrderStatus> status, std::optional<QString> search,
                                  std::optional<QDateTime> from, OrderSort sort, int page, int) override
    {
        Call call{page, std::move(status), std::move(search), std::move(from), std::move(sort)};
        const auto held = call.held;
        // A failing call is marked as settled in advance, so it takes the same path as a held one
        // and still shows up in calls.
        if (failing) {
            held->error = failing;
            held->released = true;
        }
        calls.append(call);
        Suspension wait(
            [held](Suspension::Completion done) {
                held->done = std::move(done);
                // If the answer is already there, the completion must be called here, since no
                // later finish() can be relied on to do it.
                if (held->released)
                    held->done();
            },
            [] {});
        co_await wait;
        if (held->error)
            std::rethrow_exception(held->error);
        co_return OrderPage(*held->reply);
    }

    QCoro::Task<OrderDetail> setOrderStatus(QString id, OrderStatus status) override
    {
        // Recorded before the failure check, so a refused change is still seen as attempted.
        statusChanges.append({id, status.key});
        if (failing)
            std::rethrow_exception(failing);
        co_return changeReply(id, status);
    }

    QCoro::Task<OrderDetail> order(QString) override { co_return OrderDetail{}; }

private:
    void finish(int call, std::optional<OrderPage> page, std::exception_ptr error)
    {
        // A copy of the pointer, not a reference into the list: the completion may resume code
        // that asks for another page and so makes calls grow.
        const auto held = calls.at(call).held;
        held->reply = std::move(page);
        held->error = std::move(error);
        held->released = true;
        if (held->done)
            held->done();
    }
};

} // namespace marovelle::testing
