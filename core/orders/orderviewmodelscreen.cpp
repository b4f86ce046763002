// The order form's screen side: the records it lists as plain maps, and the writes it makes by id or by
// typed text, each going through the editor's own operations.

#include "orderviewmodel.h"

#include "customers/customfielddate.h"
#include "customers/optiondatetime.h"
#include "formatting/format.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

QVariantMap toppingEntry(const Topping& topping)
{
    return {{u"id"_s, topping.id}, {u"name"_s, topping.name}, {u"price"_s, topping.price}};
}

QVariantMap customerEntry(const OrderCustomer& customer)
{
    return {{u"id"_s, customer.id}, {u"name"_s, customer.name}, {u"contactLine"_s, customer.contactLine()}};
}

QVariantMap optionEntry(const OptionValue& option)
{
    const CustomFieldValue& value = option.value;
    QVariantMap entry{{u"display"_s, option.display()}};
    switch (value.kind()) {
    case CustomFieldValue::Kind::Text: {
        const QString text = *value.asText();
        entry.insert(u"kind"_s, u"text"_s);
        entry.insert(u"text"_s, text);
        if (const auto date = CustomFieldDate::parse(text))
            entry.insert(u"date"_s, *date);
        if (const auto moment = OptionDateTime::parse(text))
            entry.insert(u"dateTime"_s, *moment);
        break;
    }
    case CustomFieldValue::Kind::Number:
        entry.insert(u"kind"_s, u"number"_s);
        break;
    case CustomFieldValue::Kind::Flag:
        entry.insert(u"kind"_s, u"flag"_s);
        entry.insert(u"flag"_s, *value.asFlag());
        break;
    }
    return entry;
}

// The product's toppings whose ids are listed, in the product's order.
QList<Topping> chosenToppings(const Product& product, const QStringList& ids)
{
    QList<Topping> chosen;
    for (const Topping& topping : product.toppings) {
        if (ids.contains(topping.id))
            chosen.append(topping);
    }
    return chosen;
}

} // namespace

QString OrderViewModel::productDetail(const Product& product)
{
    QStringList parts;
    if (product.code && !product.code->isEmpty())
        parts.append(*product.code);
    if (product.unit && !product.unit->isEmpty())
        parts.append(*product.unit);
    if (!product.toppings.isEmpty())
        parts.append(QString::number(product.toppings.size()) + u" món phụ"_s);
    return parts.join(u" · "_s);
}

QVariantList OrderViewModel::resultEntries() const
{
    QVariantList out;
    for (const Product& product : m_results) {
        out.append(QVariantMap{{u"id"_s, product.id},
                               {u"name"_s, product.name},
                               {u"price"_s, product.price},
                               {u"detail"_s, productDetail(product)},
                               {u"hasToppings"_s, !product.toppings.isEmpty()}});
    }
    return out;
}

QVariantList OrderViewModel::customerResultEntries() const
{
    QVariantList out;
    for (const OrderCustomer& customer : m_customerResults)
        out.append(customerEntry(customer));
    return out;
}

QVariantMap OrderViewModel::selectedCustomerEntry() const
{
    return m_selectedCustomer ? customerEntry(*m_selectedCustomer) : QVariantMap();
}

void OrderViewModel::refreshVisibleOptions()
{
    QList<OrderOptionDef> shown = visibleOptions();
    if (shown == m_shownOptions)
        return;
    m_shownOptions = std::move(shown);
    Q_EMIT visibleOptionsChanged();
}

QVariantList OrderViewModel::visibleOptionEntries() const
{
    QVariantList out;
    for (const OrderOptionDef& def : m_shownOptions) {
        out.append(QVariantMap{{u"id"_s, def.id},
                               {u"key"_s, def.key},
                               {u"name"_s, def.name},
                               {u"type"_s, def.type},
                               {u"values"_s, def.values},
                               {u"required"_s, def.required}});
    }
    return out;
}

QVariantMap OrderViewModel::optionValueEntries() const
{
    QVariantMap out;
    for (auto it = m_optionInputs.constBegin(); it != m_optionInputs.constEnd(); ++it)
        out.insert(it.key(), optionEntry(it.value()));
    return out;
}

QString OrderViewModel::discountText() const
{
    return m_discount == 0 ? QString() : QLocale().toString(m_discount, 'f', QLocale::FloatingPointShortest);
}

QString OrderViewModel::resultText() const
{
    if (!m_created)
        return {};
    QString text = u"Tổng tiền "_s + Format::money(m_created->total) + u". "_s;
    // The order is saved before its message leaves: the note waits until the message went out.
    if (!isSubmitting() && !m_messageWarning && messagesCustomer())
        text += u"Đã gửi tin nhắn thông tin đơn cho khách."_s;
    return text;
}

QVariantMap OrderViewModel::productInfo(const QString& productID) const
{
    const auto found = m_known.constFind(productID);
    if (found == m_known.constEnd())
        return {};
    QVariantList toppings;
    for (const Topping& topping : found->toppings)
        toppings.append(toppingEntry(topping));
    return {{u"id"_s, found->id}, {u"name"_s, found->name}, {u"price"_s, found->price}, {u"toppings"_s, toppings}};
}

bool OrderViewModel::offersToppings(const QString& productID) const
{
    const auto found = m_known.constFind(productID);
    return found != m_known.constEnd() && !found->toppings.isEmpty();
}

bool OrderViewModel::addProduct(const QString& productID, const QStringList& toppingIDs)
{
    const auto found = m_known.constFind(productID);
    if (found == m_known.constEnd())
        return false;
    const Product product = *found;
    add(product, 1, chosenToppings(product, toppingIDs));
    return true;
}

void OrderViewModel::changeLineToppings(const QString& lineID, const QStringList& toppingIDs)
{
    const int row = m_cart.indexOf(lineID);
    if (row < 0)
        return;
    const std::optional<Product> product = productFor(m_cart.at(row));
    if (!product)
        return;
    changeToppings(lineID, chosenToppings(*product, toppingIDs));
}

void OrderViewModel::selectCustomerAt(int row)
{
    if (row >= 0 && row < m_customerResults.size())
        selectCustomer(m_customerResults.at(row));
}

void OrderViewModel::setOptionText(const QString& key, const QString& text)
{
    setOption(key, OptionValue{CustomFieldValue::text(text)});
}

void OrderViewModel::setOptionFlag(const QString& key, bool flag)
{
    setOption(key, OptionValue{CustomFieldValue::flag(flag)});
}

void OrderViewModel::setOptionDate(const QString& key, const QDateTime& moment, bool withTime)
{
    if (!moment.isValid())
        return;
    setOptionText(key, withTime ? OptionDateTime::string(moment) : CustomFieldDate::string(moment));
}

void OrderViewModel::clearOption(const QString& key)
{
    setOption(key, std::nullopt);
}

void OrderViewModel::setDiscountText(const QString& text)
{
    if (text.trimmed().isEmpty()) {
        setDiscount(0);
        return;
    }
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (ok && std::isfinite(value))
        setDiscount(value);
}

QString OrderViewModel::money(double amount)
{
    return Format::money(amount);
}

} // namespace marovelle
