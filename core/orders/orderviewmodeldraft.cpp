// The order form's AI draft and the load of an order to edit.

#include "orderviewmodel.h"

#include "foundation/errorreporting.h"

#include <QPointer>
#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

QCoro::Task<> OrderViewModel::applyAIDraft(QString messageID)
{
    if (m_isDrafting)
        co_return;
    if (!m_origin.conversationID)
        co_return; // a form opened from the orders screen has no conversation to read
    setIsDrafting(true);
    const QPointer<OrderViewModel> self(this);
    try {
        const OrderDraft draft = co_await m_service.aiOrderDraft(*m_origin.conversationID, std::move(messageID));
        if (draft.items.isEmpty()) {
            setErrorMessage(u"AI chưa nhận ra sản phẩm nào trong hội thoại — hãy thêm thủ công."_s);
            setIsDrafting(false);
            co_return;
        }
        for (const OrderDraft::Item& item : draft.items) {
            Product product;
            if (const auto known = m_known.constFind(item.productId); known != m_known.constEnd()) {
                product = *known;
            } else {
                product.id = item.productId;
                product.name = item.productNameSnapshot.value_or(u"Sản phẩm"_s);
                product.price = item.unitPriceSnapshot.value_or(0);
            }
            const int quantity = item.quantity.value_or(1);
            add(product, quantity >= 2 ? quantity : 1, {});
        }
        if (draft.note && !draft.note->isEmpty() && m_note.isEmpty())
            setNote(*draft.note);
        setErrorMessage(std::nullopt);
        setIsDrafting(false);
    } catch (const CancelledError&) {
        if (self)
            setIsDrafting(false);
        throw;
    } catch (const std::exception& error) {
        ErrorReporting::report(error, u"OrderViewModel.applyAIDraft"_s);
        setErrorMessage(describeException(error));
        setIsDrafting(false);
    }
}

QCoro::Task<> OrderViewModel::loadForEdit()
{
    if (!m_origin.editingOrderID)
        co_return;
    const QString id = *m_origin.editingOrderID;
    setIsLoadingOrder(true);
    const QPointer<OrderViewModel> self(this);
    try {
        const OrderDetail order = co_await m_service.order(id);
        if (!m_catalog.isEditable(order)) {
            setEditBlocked(u"Đơn hàng "_s + order.orderNumber + u" đã được xử lý nên không thể chỉnh sửa."_s);
            setIsLoadingOrder(false);
            co_return;
        }
        // The catalogue products of the lines, for their units and toppings; one that fails to load only
        // leaves its line without a unit.
        QSet<QString> reloaded;
        for (const OrderDetail::Line& line : order.lineItems) {
            if (!line.productId || line.productId->isEmpty() || reloaded.contains(*line.productId))
                continue;
            reloaded.insert(*line.productId);
            try {
                const Product product = co_await m_service.product(*line.productId);
                m_known.insert(product.id, product);
            } catch (const CancelledError&) {
                throw;
            } catch (const std::exception&) {
            }
        }
        QList<CartLine> lines;
        for (qsizetype i = 0; i < order.lineItems.size(); ++i) {
            const OrderDetail::Line& source = order.lineItems.at(i);
            CartLine line;
            const bool catalogued = source.productId && !source.productId->isEmpty();
            line.productID = catalogued ? *source.productId : u"manual:"_s + QString::number(i);
            line.name = source.productNameSnapshot;
            line.unitPrice = source.unitPriceSnapshot;
            if (const auto known = m_known.constFind(line.productID); known != m_known.constEnd())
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
        setNote(order.note.value_or(QString()));
        setOrderType(order.orderType ? orderType::fromRaw(*order.orderType) : std::nullopt);
        QMap<QString, OptionValue> inputs;
        for (const OrderOptionValue& option : order.options)
            inputs.insert(option.key, option.value); // a later entry of the same key wins
        setOptionInputs(std::move(inputs));
        setEditing(order);
        setErrorMessage(std::nullopt);
        setIsLoadingOrder(false);
    } catch (const CancelledError&) {
        if (self)
            setIsLoadingOrder(false);
        throw;
    } catch (const std::exception& error) {
        ErrorReporting::report(error, u"OrderViewModel.loadForEdit"_s);
        setEditBlocked(u"Không mở được đơn: "_s + describeException(error));
        setIsLoadingOrder(false);
    }
}

} // namespace marovelle
