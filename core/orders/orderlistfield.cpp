/*
 * Holds the tables of extra row lines and of sort fields, works out the text of one such line for
 * an order, and reads and writes the stored form of a sort. Field ids tie the parts together:
 * withOptions builds "option:" ids from the option definitions, value() takes the same prefix off
 * to find the option on an order, and a sort can carry such an id as its field. A stored choice
 * can name an option that has gone or is no longer active, so both sanitized functions check ids
 * against a list of available fields.
 */
#include "orderlistfield.h"

#include "formatting/format.h"
#include "orderdetail.h"
#include "orderstatus.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

const QString optionPrefix = u"option:"_s;

// Serves both field types, which must therefore keep id, title and isCustom as their first members
// in this order. An active option with key "table" and name "Bàn" becomes {"option:table", "Bàn",
// true}.
template<typename Field>
QList<Field> withOptions(const QList<Field>& builtin, const QList<OrderOptionDef>& options)
{
    QList<Field> fields = builtin;
    for (const OrderOptionDef& def : options) {
        if (def.active)
            fields.append(Field{optionPrefix + def.key, def.name, true});
    }
    return fields;
}

// Whitespace and line breaks off both ends; blank counts as nothing.
std::optional<QString> trimmed(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    QString out = text->trimmed();
    return out.isEmpty() ? std::nullopt : std::optional<QString>(std::move(out));
}

} // namespace

const QList<OrderListField>& OrderListField::builtin()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. value() matches these ids as literals: an id added here needs a branch there, or its
    // line stays empty.
    static const QList<OrderListField> fields{
        {u"builtin:phone"_s, u"Điện thoại khách"_s, false}, {u"builtin:type"_s, u"Phân loại đơn"_s, false},
        {u"builtin:origin"_s, u"Nguồn đến"_s, false},       {u"builtin:items"_s, u"Số sản phẩm"_s, false},
        {u"builtin:discount"_s, u"Giảm giá"_s, false},      {u"builtin:payment"_s, u"Thanh toán"_s, false},
        {u"builtin:paymentCode"_s, u"Mã thanh toán"_s, false}, {u"builtin:shipping"_s, u"Giao hàng"_s, false},
        {u"builtin:note"_s, u"Ghi chú"_s, false},
    };
    return fields;
}

QList<OrderListField> OrderListField::all(const QList<OrderOptionDef>& options)
{
    return withOptions(builtin(), options);
}

std::optional<QString> OrderListField::value(const QString& fieldId, const OrderDetail& order, const QTimeZone& zone)
{
    if (fieldId.startsWith(optionPrefix)) {
        const QString key = fieldId.mid(optionPrefix.size());
        for (const OrderOptionValue& option : order.options) {
            // The first option with the key decides: when its text is blank the answer is nothing,
            // and later options are not tried.
            if (option.key == key)
                return trimmed(option.displayText(zone));
        }
        return std::nullopt;
    }
    if (fieldId == "builtin:phone"_L1)
        return trimmed(order.customerPhone);
    if (fieldId == "builtin:type"_L1)
        return orderType::titleOf(order.orderType);
    if (fieldId == "builtin:origin"_L1)
        return trimmed(order.origin);
    if (fieldId == "builtin:items"_L1) {
        if (order.lineItems.isEmpty())
            return std::nullopt;
        // Counts the entries of lineItems, so three entries read "3 sản phẩm".
        return QString::number(order.lineItems.size()) + u" sản phẩm"_s;
    }
    if (fieldId == "builtin:discount"_L1) {
        if (!(order.discountAmount > 0))
            return std::nullopt;
        return u"-"_s + Format::money(order.discountAmount);
    }
    if (fieldId == "builtin:payment"_L1) {
        // Payment is tested before the status, so a cancelled order that was paid still reads as
        // paid. Only an unpaid cancelled order has no line here.
        if (order.paidAt)
            return u"Đã thu tiền"_s;
        if (order.status == OrderStatus::cancelled.key)
            return std::nullopt;
        return u"Chưa thu tiền"_s;
    }
    if (fieldId == "builtin:paymentCode"_L1)
        return trimmed(order.paymentCode);
    if (fieldId == "builtin:shipping"_L1) {
        if (!order.shipping)
            return std::nullopt;
        QString text = order.shipping->carrier;
        // The separator comes with the status text alone: carrier "A" with status "B" reads "A ·
        // B", and with a blank status just "A".
        if (const auto status = trimmed(order.shipping->statusText))
            text += u" · "_s + *status;
        return text;
    }
    if (fieldId == "builtin:note"_L1)
        return trimmed(order.note);
    return std::nullopt;
}

std::optional<QStringList> OrderListField::toggled(const QStringList& selection, const QString& id)
{
    // Removal comes before the limit check, so a full selection can still shrink. With "a" and "b"
    // selected, toggling "a" leaves "b", while toggling "c" gives nothing.
    if (const qsizetype at = selection.indexOf(id); at >= 0) {
        QStringList out = selection;
        out.removeAt(at);
        return out;
    }
    if (selection.size() >= maxSelected)
        return std::nullopt;
    return selection + QStringList{id};
}

QStringList OrderListField::sanitized(const QStringList& stored, const QList<OrderListField>& available)
{
    QStringList out;
    for (const QString& id : stored) {
        const bool known =
            std::any_of(available.begin(), available.end(), [&](const OrderListField& f) { return f.id == id; });
        if (known)
            out.append(id);
    }
    // Cut only after unknown ids are gone. A stored "gone", "a", "b" keeps "a" and "b"; cutting to
    // two first would lose "b".
    return out.mid(0, maxSelected);
}

const QList<OrderSortField>& OrderSortField::builtin()
{
    static const QList<OrderSortField> fields{
        {u"created_at"_s, u"Thời gian tạo"_s, false},   {u"order_number"_s, u"Mã đơn"_s, false},
        {u"customer"_s, u"Tên khách"_s, false},         {u"phone"_s, u"Điện thoại khách"_s, false},
        {u"total"_s, u"Tổng tiền"_s, false},            {u"subtotal"_s, u"Tạm tính"_s, false},
        {u"discount"_s, u"Giảm giá"_s, false},          {u"items"_s, u"Số sản phẩm"_s, false},
        {u"status"_s, u"Trạng thái"_s, false},          {u"order_type"_s, u"Phân loại đơn"_s, false},
        {u"origin"_s, u"Nguồn đến"_s, false},           {u"paid_at"_s, u"Thời gian thanh toán"_s, false},
        {u"payment_code"_s, u"Mã thanh toán"_s, false}, {u"shipping"_s, u"Đơn vị giao hàng"_s, false},
        {u"note"_s, u"Ghi chú"_s, false},
    };
    return fields;
}

QList<OrderSortField> OrderSortField::all(const QList<OrderOptionDef>& options)
{
    return withOptions(builtin(), options);
}

QString OrderSort::stored() const
{
    return (ascending ? u"asc:"_s : u"desc:"_s) + field;
}

std::optional<OrderSort> OrderSort::fromStored(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // Splits at the first colon only, since an option id has one too: "asc:option:table" gives the
    // direction "asc" and the field "option:table".
    const qsizetype colon = text->indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const QString direction = text->left(colon);
    const QString rest = text->mid(colon + 1);
    if ((direction != "asc"_L1 && direction != "desc"_L1) || rest.isEmpty())
        return std::nullopt;
    return OrderSort{rest, direction == "asc"_L1};
}

OrderSort OrderSort::choosing(const QString& id) const
{
    // Must come before the "created_at" test, or picking that field again would leave it newest
    // first instead of flipping it.
    if (id == field)
        return {field, !ascending};
    if (id == "created_at"_L1)
        return {id, false};
    return {id, true};
}

QString OrderSortField::label(const OrderSort& sort, const QList<OrderSortField>& fields)
{
    // Stays in place when no field has the sort's id; the arrow still follows the sort's own
    // direction.
    QString title = u"Thời gian tạo"_s;
    for (const OrderSortField& f : fields) {
        if (f.id == sort.field) {
            title = f.title;
            break;
        }
    }
    return title + (sort.ascending ? u" ↑"_s : u" ↓"_s);
}

OrderSort OrderSortField::sanitized(const OrderSort& sort, const QList<OrderSortField>& fields)
{
    const bool offered =
        std::any_of(fields.begin(), fields.end(), [&](const OrderSortField& f) { return f.id == sort.field; });
    // The direction goes with the field: an ascending sort on a vanished option becomes
    // "created_at" descending.
    return offered ? sort : OrderSort::defaultSort();
}

} // namespace marovelle
