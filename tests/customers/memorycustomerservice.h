/*
 * Turns each customer operation into a recorded call that a test can inspect and answer. An
 * operation records its arguments, then waits on the shared Call; reply() or fail() fills in the
 * outcome and resumes it. Outcomes set beforehand for an operation mark the call as done when it
 * is recorded, so it does not wait. The Call is owned jointly by the list and the waiting
 * coroutine, and the latter reads its result from there.
 */
#pragma once

#include "customers/customerservice.h"
#include "foundation/cancellation.h"

#include <any>
#include <memory>

namespace marovelle::testing {

// A customer service in memory whose replies the test hands out, in any order it likes. Every call is kept
// with its arguments and waits until reply() or fail() releases it, unless an immediate answer was set for
// its operation, or a failure set for it in `failing`.
class MemoryCustomerService : public CustomerService {
public:
    struct Call {
        QString operation; // "customers", "labels", "setCustomerLabels", "customerFields", ...
        std::optional<QString> search;
        std::optional<QString> label;
        int page = 0;
        // The customer's id, except that createCustomer and createCustomerField put the name here.
        QString id;
        // Label ids for setCustomerLabels, options for createCustomerField.
        QStringList list;
        QList<std::optional<QString>> texts; // createCustomer: phone, email, notes, address
        QMap<QString, CustomFieldValue> values;
        CustomFieldType type = CustomFieldType::Text;
        bool done = false;
        // Checked before the value, so a call with both set throws.
        std::exception_ptr error;
        // Must hold exactly the type the operation returns, such as QList<CustomerLabel> for
        // labels; anything else makes any_cast throw. Operations without a result ignore it.
        std::any value;
        // Empty until the operation waits, and again once it has been resumed.
        Suspension::Completion resume;
    };

    // Calls stay here after they finish. Being held by pointer, a reference from nth() remains
    // good while the list grows.
    QList<std::shared_ptr<Call>> calls;
    QMap<QString, std::any> immediate; // operation -> the value it answers at once
    QMap<QString, std::exception_ptr> failing; // operation -> the failure it answers at once

    int count(const QString& operation) const
    {
        return int(std::count_if(calls.cbegin(), calls.cend(), [&](const auto& c) { return c->operation == operation; }));
    }
    // The index-th call of an operation.
    Call& nth(const QString& operation, int index = 0)
    {
        // The index drops only at a matching operation, since && skips the decrement otherwise.
        // With labels, customers, labels recorded, index 1 for labels gives the third entry.
        for (const auto& call : calls) {
            if (call->operation == operation && index-- == 0)
                return *call;
        }
        throw std::out_of_range("no such call");
    }
    static void reply(Call& call, std::any value = {})
    {
        call.value = std::move(value);
        finish(call);
    }
    template<typename E>
    static void fail(Call& call, E error)
    {
        // Keeps the type E, so the awaiting code can catch the error as that type.
        call.error = std::make_exception_ptr(std::move(error));
        finish(call);
    }

    QCoro::Task<Paged<Customer>> customers(std::optional<QString> search, int page, int limit) override
    {
        // Forwards with no label, so both forms appear as one "customers" call and are answered
        // alike.
        co_return co_await customers(std::move(search), std::nullopt, page, limit);
    }
    // The limit is not recorded, and a reply is not cut to it.
    QCoro::Task<Paged<Customer>> customers(std::optional<QString> search, std::optional<QString> label, int page,
                                           int) override
    {
        auto call = record(QStringLiteral("customers"));
        call->search = std::move(search);
        call->label = std::move(label);
        call->page = page;
        co_return co_await wait<Paged<Customer>>(call);
    }
    QCoro::Task<CustomerDetail> customer(QString id) override
    {
        auto call = record(QStringLiteral("customer"));
        call->id = std::move(id);
        co_return co_await wait<CustomerDetail>(call);
    }
    QCoro::Task<QList<CustomerLabel>> labels() override
    {
        auto call = record(QStringLiteral("labels"));
        co_return co_await wait<QList<CustomerLabel>>(call);
    }
    QCoro::Task<QList<CustomerFieldDef>> customerFields() override
    {
        auto call = record(QStringLiteral("customerFields"));
        co_return co_await wait<QList<CustomerFieldDef>>(call);
    }
    QCoro::Task<> saveCustomFields(QString customerId, QMap<QString, CustomFieldValue> values) override
    {
        auto call = record(QStringLiteral("saveCustomFields"));
        call->id = std::move(customerId);
        call->values = std::move(values);
        co_await waitVoid(call);
    }
    QCoro::Task<CustomerFieldDef> createCustomerField(QString name, CustomFieldType type, QStringList options) override
    {
        auto call = record(QStringLiteral("createCustomerField"));
        call->id = std::move(name);
        call->type = type;
        call->list = std::move(options);
        co_return co_await wait<CustomerFieldDef>(call);
    }
    QCoro::Task<> setCustomerLabels(QString customerId, QStringList labelIds) override
    {
        auto call = record(QStringLiteral("setCustomerLabels"));
        call->id = std::move(customerId);
        call->list = std::move(labelIds);
        co_await waitVoid(call);
    }

    using CustomerService::createCustomer;
    // The using-declaration above keeps other overloads of the base class visible, which this
    // override would hide.
    QCoro::Task<Customer> createCustomer(QString name, std::optional<QString> phone, std::optional<QString> email,
                                         std::optional<QString> notes, std::optional<QString> address) override
    {
        auto call = record(QStringLiteral("createCustomer"));
        call->id = std::move(name);
        call->texts = {std::move(phone), std::move(email), std::move(notes), std::move(address)};
        co_return co_await wait<Customer>(call);
    }

private:
    std::shared_ptr<Call> record(const QString& operation)
    {
        auto call = std::make_shared<Call>();
        call->operation = operation;
        calls.append(call);
        // The value is copied, not used up, so it answers later calls of the operation as well. If
        // the operation is also in failing, the failure wins.
        if (immediate.contains(operation)) {
            call->value = immediate.value(operation);
            call->done = true;
        }
        if (failing.contains(operation)) {
            call->error = failing.value(operation);
            call->done = true;
        }
        return call;
    }
    static void finish(Call& call)
    {
        call.done = true;
        // The completion is taken out before it runs, so finishing the same call again does not
        // resume it twice. The call is already marked done by then.
        if (call.resume)
            std::exchange(call.resume, {})();
    }
    // Takes the pointer by value, so the Call lives as long as the wait does, even if the service
    // goes away.
    static QCoro::Task<> waitVoid(std::shared_ptr<Call> call)
    {
        // A call that is already done completes at once; otherwise the completion is kept for
        // finish().
        Suspension wait([call](Suspension::Completion done) {
            if (call->done)
                done();
            else
                call->resume = std::move(done);
        }, {});
        co_await wait;
        if (call->error)
            std::rethrow_exception(call->error);
    }
    template<typename T>
    static QCoro::Task<T> wait(std::shared_ptr<Call> call)
    {
        co_await waitVoid(call);
        co_return std::any_cast<T>(call->value);
    }
};

} // namespace marovelle::testing
