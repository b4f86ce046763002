// The rows of the cancelled-operations table for the customers, orders, shipping, invoice and payment QR view
// models.

#include "cancelledoperations.h"
#include "customers/apicustomerservice.h"
#include "customers/customerfieldsviewmodel.h"
#include "customers/customersviewmodel.h"
#include "invoices/apimisaservice.h"
#include "invoices/invoiceviewmodel.h"
#include "orders/apiorderlistservice.h"
#include "orders/apiorderpaymentservice.h"
#include "orders/apiorderservice.h"
#include "orderdetail/orderpaymentviewmodel.h"
#include "orders/ordersviewmodel.h"
#include "orders/orderviewmodel.h"
#include "paymentqr/apipaymentqrservice.h"
#include "paymentqr/paymentqrviewmodel.h"
#include "shipping/apishippingservice.h"
#include "orderdetail/shiporderviewmodel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace marovelle::testing::cancelled {

namespace {

// Builds the customer rows. The test calls a row's maker first, takes its snapshot and only then
// holds the row's method and path at the gate, so whatever a maker awaits is answered at once and
// belongs to the state before. A Subject lists the model, the operation, the check that it went
// through, then two optional parts: state to add to the snapshot, and another operation for the
// second run.
QList<Case> customerCases()
{
    // With loaded, one whole load finishes here, before the snapshot, and the row's operation then
    // runs over shown fields.
    const auto fields = [](Demo& demo, bool loaded) {
        auto model = std::make_shared<CustomerFieldsViewModel>(u"cus-001"_s, QMap<QString, CustomFieldValue>{},
                                                                *demo.use<APICustomerService>(), demo.clock);
        if (loaded)
            await(model->load());
        return model;
    };
    // The test merges this map into what shownState() reads. The inner lambda reads the model when
    // it is called, once before the operation and once after the cancel, so it must not capture
    // the lists themselves.
    const auto unlistedFields = [](std::shared_ptr<CustomerFieldsViewModel> model) {
        return [model] {
            return QVariantMap{{u"defs"_s, QVariant::fromValue(model->defs())},
                               {u"values"_s, QVariant::fromValue(model->values())}};
        };
    };
    // An answer without any field does not count as loaded: both the flag and a non-empty list are
    // needed.
    const auto fieldsLoaded = [](std::shared_ptr<CustomerFieldsViewModel> model) {
        return [model] { return model->loaded() && !model->defs().isEmpty(); };
    };
    const auto customers = [](Demo& demo, bool loaded) {
        auto model = std::make_shared<CustomersViewModel>(*demo.use<APICustomerService>());
        if (loaded)
            await(model->reload());
        return model;
    };
    // The rows outlive this function, so their makers capture the helpers above by copy; a capture
    // by reference would dangle by the time the test calls them.
    return {
        {"custom fields: the first load", "GET", u"/api/customer-fields"_s,
         [=](Demo& demo) {
             // Nothing is loaded yet, so a field left behind by the cancelled load shows up
             // against an empty snapshot.
             auto model = fields(demo, false);
             return Subject{model, [model] { return model->load(); }, fieldsLoaded(model), unlistedFields(model)};
         }},
        {"custom fields: a load over the shown ones", "GET", u"/api/customer-fields"_s,
         [=](Demo& demo) {
             // The snapshot holds the fields of the first load, so a load that empties them as it
             // starts and does not put them back on a cancel shows as a difference.
             auto model = fields(demo, true);
             return Subject{model, [model] { return model->load(); }, fieldsLoaded(model), unlistedFields(model)};
         }},
        {"custom fields: a commit", "PUT", u"/api/customers/*"_s,
         [=](Demo& demo) {
             auto model = fields(demo, true);
             // The edit is made before the snapshot: the 7 has to be there after the cancel as
             // well, since the second run commits this field without setting it again.
             model->set(u"cf-points"_s, CustomFieldValue::number(7));
             return Subject{model, [model] { return model->commit(u"cf-points"_s); },
                            [model] { return model->savedId() == u"cf-points"_s; }, unlistedFields(model)};
         }},
        {"custom fields: a new field", "POST", u"/api/customer-fields"_s,
         [=](Demo& demo) {
             auto model = fields(demo, true);
             return Subject{model,
                            [model]() -> QCoro::Task<> {
                                // A lambda coroutine reads its captures through the closure, not
                                // from its own frame, so the function object holding this one has
                                // to live until the task ends. The wrapper also gives the
                                // operation the plain Task<> that start() takes.
                                auto adding = model->addField(u"Màu yêu thích"_s, CustomFieldType::Text, QString());
                                co_await std::move(adding);
                            },
                            [model] { return model->defs().last().name == u"Màu yêu thích"_s; }, unlistedFields(model)};
         }},
        {"customers: the first page", "GET", u"/api/customers"_s,
         [=](Demo& demo) {
             // The check wants exactly one full page, so the demo has to hold at least pageSize
             // customers.
             auto model = customers(demo, false);
             return Subject{model, [model] { return model->reload(); },
                            [model] { return model->customers().size() == CustomersViewModel::pageSize; }};
         }},
        {"customers: the next page", "GET", u"/api/customers"_s,
         [=](Demo& demo) {
             // Page one has been answered before the gate is set, so the request held is the one
             // for page two, though method and path are the same as in the row above. The check is
             // only for more than pageSize, because a last page may be short.
             auto model = customers(demo, true);
             return Subject{model, [model] { return model->loadMore(); },
                            [model] { return model->customers().size() > CustomersViewModel::pageSize; }};
         }},
        {"customers: the label names", "GET", u"/api/labels"_s,
         [=](Demo& demo) {
             // The second run calls the same method on the same model: if the cancelled one were
             // remembered as done, no request would follow and the labels would stay empty.
             auto model = customers(demo, false);
             return Subject{model, [model] { return model->loadLabelsIfNeeded(); },
                            [model] { return !model->labels().isEmpty(); }};
         }},
        {"customers: a customer's labels", "PATCH", u"/api/customers/*/labels"_s,
         [=](Demo& demo) {
             auto model = customers(demo, true);
             // Taken once and captured by value, so both runs address the same customer; first()
             // needs the page loaded above.
             const QString id = model->customers().first().id;
             return Subject{model,
                            [model, id]() -> QCoro::Task<> {
                                // setLabels() hands back an optional error text, which is dropped
                                // here: the row's check looks for the label in the list instead.
                                auto saving = model->setLabels(QStringList{u"lb-vip"_s}, id);
                                co_await std::move(saving);
                            },
                            [model] { return model->customers().first().labelIds == QStringList{u"lb-vip"_s}; }};
         }},
    };
}

// An order of the demo's list that can still be paid and shipped (with its payment QR when asked), tied to a chat
// the demo holds.
OrderDetail someOrder(Demo& demo, bool withQR = false)
{
    // Asked of the service directly, with no view model involved, while the row is still being
    // made.
    const QList<OrderDetail> payable = await(demo.use<APIPaymentQRService>()->payableOrders(std::nullopt));
    // Searches from the back, so the last order that fits is taken; without withQR that is simply
    // the last payable one.
    const auto found = std::find_if(payable.crbegin(), payable.crend(),
                                    [withQR](const OrderDetail& order) { return !withQR || order.paymentQr; });
    EXPECT_NE(found, payable.crend());
    // EXPECT_NE above records the failure but does not stop, so an empty order stands in rather
    // than dereferencing the end iterator.
    OrderDetail order = found != payable.crend() ? *found : OrderDetail();
    // The row that sends a QR posts to the messages of this conversation, so the id has to be one
    // the demo's service knows.
    order.chatConversationId = demo.someConversation();
    return order;
}

// Builds the order, payment, shipping, invoice and payment QR rows. Each helper leaves its model
// just before the step under test, with the earlier steps already answered.
QList<Case> orderCases()
{
    const auto orders = [](Demo& demo, bool loaded) {
        auto model = std::make_shared<OrdersViewModel>(*demo.use<APIOrderListService>());
        if (loaded)
            await(model->reload());
        return model;
    };
    // Origin is filled by position: the AI draft row sets the first member, a conversation, and
    // the edit row the last, an order id. By default all are empty, which is a new order.
    const auto form = [](Demo& demo, OrderViewModel::Origin origin = {}) {
        return std::make_shared<OrderViewModel>(*demo.use<APIOrderService>(), demo.statuses, std::move(origin));
    };
    const auto payment = [](Demo& demo, bool withQR) {
        return std::make_shared<OrderPaymentViewModel>(*demo.use<APIOrderPaymentService>(), someOrder(demo, withQR));
    };
    // The shipping options are a constructor argument and so are awaited for either kind of row;
    // only the quotes depend on the flag.
    const auto shipping = [](Demo& demo, bool quoted) {
        auto service = demo.use<APIShippingService>();
        auto model = std::make_shared<ShipOrderViewModel>(someOrder(demo), *service, await(service->shippingOptions()),
                                                          u"12 Lê Lợi"_s);
        if (quoted)
            await(model->loadQuotes());
        return model;
    };
    const auto invoice = [](Demo& demo, bool loaded) {
        auto model = std::make_shared<InvoiceViewModel>(*demo.use<APIMisaService>(), demo.someConversation(), u"c-01"_s,
                                                        u"Trần Minh Anh"_s, QString(), u"0901234567"_s);
        if (loaded)
            await(model->load());
        return model;
    };
    const auto qr = [](Demo& demo, bool loaded) {
        auto model =
            std::make_shared<PaymentQRViewModel>(*demo.use<APIPaymentQRService>(), demo.someConversation(), u"c-01"_s);
        if (loaded)
            await(model->load());
        return model;
    };
    return {
        {"orders: the first page", "GET", u"/api/orders"_s,
         [=](Demo& demo) {
             auto model = orders(demo, false);
             return Subject{model, [model] { return model->reload(); },
                            [model] { return model->orders()->count() == OrdersViewModel::pageSize; }};
         }},
        {"orders: the next page", "GET", u"/api/orders"_s,
         [=](Demo& demo) {
             // As with the customers, only the request for page two meets the gate.
             auto model = orders(demo, true);
             return Subject{model, [model] { return model->loadMore(); },
                            [model] { return model->orders()->count() > OrdersViewModel::pageSize; }};
         }},
        {"order form: a product search", "GET", u"/api/products"_s,
         [=](Demo& demo) {
             // No query is set, and the search is still expected to bring products; the submit row
             // below depends on that too.
             auto model = form(demo);
             return Subject{model, [model] { return model->runSearch(); },
                            [model] { return !model->results().isEmpty(); }};
         }},
        {"order form: a customer search", "GET", u"/api/orders/customers/search"_s,
         [=](Demo& demo) {
             auto model = form(demo);
             // Set while the row is made, so the query is in both snapshots and is still there for
             // the second run.
             model->setCustomerQuery(u"nguyen"_s);
             return Subject{model, [model] { return model->runCustomerSearch(); },
                            [model] { return !model->customerResults().isEmpty(); }};
         }},
        {"order form: the AI draft", "POST", u"/api/conversations/*/messages/*/ai-order-draft"_s,
         [=](Demo& demo) {
             // The conversation in the origin fills the first * of the path, the message id given
             // to applyAIDraft() the second.
             auto model = form(demo, {demo.someConversation(), {}, {}, {}, {}});
             return Subject{model, [model] { return model->applyAIDraft(u"m-1"_s); },
                            [model] { return !model->lines().isEmpty(); }};
         }},
        {"order form: the order to edit", "GET", u"/api/orders/*"_s,
         [=](Demo& demo) {
             // Takes the first order of page one, 25 to a page, whatever its status.
             const QString id = await(demo.use<APIOrderListService>()->orders({}, {}, {}, 1, 25)).orders.first().id;
             // Because that order may be one that cannot be edited, the check accepts either
             // ending: the form filled for editing, or the edit blocked.
             auto model = form(demo, {{}, {}, {}, {}, id});
             return Subject{model, [model] { return model->loadForEdit(); },
                            [model] { return model->hasEditing() || model->editBlocked(); }};
         }},
        {"order form: the submit", "POST", u"/api/orders"_s,
         [=](Demo& demo) {
             auto model = form(demo);
             // Submitting needs a line, and a line needs a product, so a search runs first. The
             // cancelled submit must keep that line of 2, as the second run submits it without
             // adding it again.
             await(model->runSearch());
             model->add(model->results().first(), 2, {});
             return Subject{model, [model] { return model->submit(); }, [model] { return model->hasCreated(); }};
         }},
        {"order payment: a QR", "POST", u"/api/orders/*/payment-qr"_s,
         [=](Demo& demo) {
             auto model = payment(demo, false);
             return Subject{model, [model] { return model->generate(); }, [model] { return model->qr().has_value(); }};
         }},
        {"order payment: the QR sent", "POST", u"/api/conversations/*/messages"_s,
         [=](Demo& demo) {
             // An order that already has its QR is chosen, so the message is the request held and
             // no generate() has to come first.
             auto model = payment(demo, true);
             return Subject{model, [model] { return model->send(); }, [model] { return model->didSend(); }};
         }},
        {"shipping: the quotes", "POST", u"/api/shipping/orders/*/quote"_s,
         [=](Demo& demo) {
             auto model = shipping(demo, false);
             return Subject{model, [model] { return model->loadQuotes(); }, [model] { return model->hasQuotes(); }};
         }},
        {"shipping: the booking", "POST", u"/api/shipping/orders/*/ship"_s,
         [=](Demo& demo) {
             auto model = shipping(demo, true);
             // Whether the booking succeeded is known only from what ship() returns, so the
             // operation and the check share this flag. A run cancelled at the co_await never
             // reaches the assignment, and a failed one assigns false.
             auto booked = std::make_shared<bool>(false);
             return Subject{model,
                            [model, booked]() -> QCoro::Task<> {
                                auto shipping = model->ship();
                                *booked = (co_await std::move(shipping)).has_value();
                            },
                            [booked] { return *booked; }};
         }},
        {"invoice: the channels and the catalogue", "GET", u"/api/misa/channels"_s,
         [=](Demo& demo) {
             // The gate holds the channels, but the check looks at the catalogue, so the second
             // run has to get through the whole load and not only the request that was held.
             auto model = invoice(demo, false);
             return Subject{model, [model] { return model->load(); }, [model] { return !model->items().isEmpty(); }};
         }},
        {"invoice: a tax code looked up", "GET", u"/api/misa/*/customers/lookup"_s,
         [=](Demo& demo) {
             auto model = invoice(demo, true);
             // The edit is made on a copy and reaches the model only through setBuyer(). The
             // company name is left alone, since the lookup filling it is what the check waits
             // for.
             InvoiceBuyer buyer = model->buyer();
             buyer.type = InvoiceBuyer::Kind::Business;
             buyer.taxId = u"0312345678"_s;
             model->setBuyer(buyer);
             return Subject{model, [model] { return model->lookupTaxCode(); },
                            [model] { return !model->buyer().companyName.isEmpty(); }};
         }},
        {"invoice: the submit", "POST", u"/api/misa/*/invoices"_s,
         [=](Demo& demo) {
             auto model = invoice(demo, true);
             // first() is undefined on an empty list, so this relies on the catalogue loaded by
             // invoice(demo, true).
             model->add(model->items().first());
             return Subject{model, [model] { return model->submit(); }, [model] { return model->hasResult(); }};
         }},
        {"payment QR: the accounts and orders", "GET", u"/api/payment-qr/accounts"_s,
         [=](Demo& demo) {
             auto model = qr(demo, false);
             return Subject{model, [model] { return model->load(); }, [model] { return !model->orders().isEmpty(); }};
         }},
        {"payment QR: the orders again", "GET", u"/api/orders"_s,
         [=](Demo& demo) {
             auto model = qr(demo, true);
             // Switched before the snapshot, so the flag itself is not counted as a change made by
             // the cancelled load.
             model->setAllOrders(true);
             return Subject{model, [model] { return model->loadOrders(); },
                            [model] { return !model->orders().isEmpty(); }};
         }},
        {"payment QR: a default account", "PATCH", u"/api/payment-qr/accounts/*/default"_s,
         [=](Demo& demo) {
             auto model = qr(demo, true);
             // The copy keeps both runs on one account. The check reads the list anew, because
             // isDefault in the copy stays as it was.
             const BankAccountInfo account = model->accounts().last();
             return Subject{model, [model, account] { return model->makeDefault(account); },
                            [model] { return model->accounts().last().isDefault; }};
         }},
        {"payment QR: an account removed", "DELETE", u"/api/payment-qr/accounts/*"_s,
         [=](Demo& demo) {
             auto model = qr(demo, true);
             // Each lambda picks its account when it runs, not when the row is made. The empty
             // fourth part means nothing is added to the snapshot, and the fifth is what the test
             // runs the second time.
             return Subject{model, [model] { return model->remove(model->accounts().last()); },
                            [model] { return model->accounts().isEmpty(); }, {},
                            [model] { return model->remove(model->accounts().first()); }};
         }},
        {"payment QR: a QR", "POST", u"/api/payment-qr/generate"_s,
         [=](Demo& demo) {
             auto model = qr(demo, true);
             // Chooses the order the QR is for; as part of the snapshot, the choice has to survive
             // the cancel.
             model->toggle(model->orders().first().id);
             return Subject{model, [model] { return model->generate(); }, [model] { return model->hasResult(); }};
         }},
        {"payment QR: the QR sent", "POST", u"/api/conversations/*/messages"_s,
         [=](Demo& demo) {
             auto model = qr(demo, true);
             model->toggle(model->orders().first().id);
             // The QR is finished before the gate is set, which leaves the message as the request
             // held.
             await(model->generate());
             return Subject{model, [model] { return model->send(); }, [model] { return model->didSend(); }};
         }},
    };
}

} // namespace

QList<Case> salesCases()
{
    // The test appends the teamwork rows to these and runs them all in one loop.
    return customerCases() + orderCases();
}

} // namespace marovelle::testing::cancelled
