// The order form's AI draft and the load of an order to edit.

#include "orderviewmodel.h"

#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

// Asks the service for a draft read from the conversation and adds its items to the cart; lines
// already there are not removed here. The isDrafting() check and the busy hold below work as a
// pair: the hold lives until the coroutine ends, so a second call during the request returns at
// once.
QCoro::Task<> OrderViewModel::applyAIDraft(QString messageId)
{
    if (isDrafting())
        co_return;
    if (!m_origin.conversationId)
        co_return; // a form opened from the orders screen has no conversation to read
    const LoadState::BusyHold busy = m_drafting.holdBusy();
    auto draftCall = m_load.run(
        u"OrderViewModel.applyAIDraft"_s,
        [service = &m_service, conversation = *m_origin.conversationId, messageId = std::move(messageId)] {
            return service->aiOrderDraft(conversation, messageId);
        },
        LoadState::Busy::Quiet);
    const std::optional<OrderDraft> draft = co_await std::move(draftCall);
    if (!draft)
        co_return;
    // An empty draft leaves before clearError() at the end, which would wipe this message.
    if (draft->items.isEmpty()) {
        m_load.setError(u"AI chưa nhận ra sản phẩm nào trong hội thoại — hãy thêm thủ công."_s);
        co_return;
    }
    for (const OrderDraft::Item& item : draft->items) {
        Product product;
        // A product in m_known brings its catalogue data; another is built from the draft's
        // snapshots, falling back to a generic name and price 0.
        if (const auto known = m_known.constFind(item.productId); known != m_known.constEnd()) {
            product = *known;
        } else {
            product.id = item.productId;
            product.name = item.productNameSnapshot.value_or(u"Sản phẩm"_s);
            product.price = item.unitPriceSnapshot.value_or(0);
        }
        // A missing quantity, 0 or -3 becomes 1, while 2 and up stay as drafted.
        const int quantity = item.quantity.value_or(1);
        add(product, quantity >= 2 ? quantity : 1, {});
    }
    // The drafted note fills an empty field but does not replace a note already there.
    if (draft->note && !draft->note->isEmpty() && m_note.isEmpty())
        setNote(*draft->note);
    m_load.clearError();
}

namespace {

// An order to edit with the catalogue products of its lines (for their units and toppings), or without them
// when it may no longer be edited.
struct OrderToEdit {
    OrderDetail order;
    bool editable = false;
    QList<Product> products;
};

} // namespace

// Fetches the order and its products in one run and fills the form only after that. A failed load
// or an order that may not be edited leaves the cart, discount, note and options as they were.
QCoro::Task<> OrderViewModel::loadForEdit()
{
    if (!m_origin.editingOrderId)
        co_return;
    auto loadCall = m_loadingOrder.run(
        u"OrderViewModel.loadForEdit"_s,
        [service = &m_service, catalog = &m_catalog, id = *m_origin.editingOrderId]() -> QCoro::Task<OrderToEdit> {
            OrderToEdit loaded;
            QCoro::Task<OrderDetail> orderCall = service->order(id);
            loaded.order = co_await std::move(orderCall);
            loaded.editable = catalog->isEditable(loaded.order);
            if (!loaded.editable)
                co_return loaded;
            // A product that fails to load only leaves its line without a unit.
            QSet<QString> reloaded;
            for (const OrderDetail::Line& line : loaded.order.lineItems) {
                // Lines of the same product share one request: products A, A, B cost two. The id
                // is recorded before the fetch, so a product that failed is not asked for again.
                if (!line.productId || line.productId->isEmpty() || reloaded.contains(*line.productId))
                    continue;
                reloaded.insert(*line.productId);
                auto productCall = optionally([service, productId = *line.productId] { return service->product(productId); });
                if (std::optional<Product> product = co_await std::move(productCall))
                    loaded.products.append(*product);
            }
            co_return loaded;
        },
        LoadState::Busy::Shown, u"Không mở được đơn: "_s);
    const std::optional<OrderToEdit> loaded = co_await std::move(loadCall);
    if (!loaded)
        co_return;
    const OrderDetail& order = loaded->order;
    if (!loaded->editable) {
        m_loadingOrder.setError(u"Đơn hàng "_s + order.orderNumber + u" đã được xử lý nên không thể chỉnh sửa."_s);
        co_return;
    }
    // These must enter m_known before the loop below, which looks up the units there.
    for (const Product& product : loaded->products)
        m_known.insert(product.id, product);
    QList<CartLine> lines;
    for (qsizetype i = 0; i < order.lineItems.size(); ++i) {
        const OrderDetail::Line& source = order.lineItems.at(i);
        CartLine line;
        const bool catalogued = source.productId && !source.productId->isEmpty();
        // A line without a product gets an id from its position, so the third line becomes
        // "manual:2". buildRequest() recognises the prefix and sends the name and price instead of
        // a product id.
        line.productId = catalogued ? *source.productId : u"manual:"_s + QString::number(i);
        line.name = source.productNameSnapshot;
        line.unitPrice = source.unitPriceSnapshot;
        if (const auto known = m_known.constFind(line.productId); known != m_known.constEnd())
            line.unit = known->unit;
        line.quantity = source.quantity;
        line.toppings = source.toppingSelections;
        lines.append(line);
    }
    m_cart.reset(lines);
    cartChanged();
    // An amount the service sent that cannot travel back (it never should) is no discount.
    const double discount = std::isfinite(order.discountAmount) ? order.discountAmount : 0;
    if (m_discount != discount) {
        m_discount = discount;
        Q_EMIT discountChanged();
        Q_EMIT derivedChanged();
    }
    // An order without a note empties the field, so earlier text does not end up on this order.
    setNote(order.note.value_or(QString()));
    setOrderType(order.orderType ? orderType::fromRaw(*order.orderType) : std::nullopt);
    QMap<QString, OptionValue> inputs;
    for (const OrderOptionValue& option : order.options)
        inputs.insert(option.key, option.value); // a later entry of the same key wins
    setOptionInputs(std::move(inputs));
    setEditing(order);
    m_load.clearError();
}

} // namespace marovelle
