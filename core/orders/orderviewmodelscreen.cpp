// The order form's screen side: the writes it makes by id or by typed text, each going through the
// editor's own operations.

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

// The product's toppings whose ids are listed, in the product's order.
QList<Topping> chosenToppings(const Product& product, const QStringList& ids)
{
    QList<Topping> chosen;
    for (const Topping& topping : product.toppings) {
        // Ids the product does not have are ignored: toppings 1, 2, 3 with ids 3, 1, 9 give 1, 3.
        if (ids.contains(topping.id))
            chosen.append(topping);
    }
    return chosen;
}

} // namespace

// Joins the parts that exist, so no stray separator appears: code "A1", no unit and two toppings
// give "A1 · 2 món phụ".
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

// Compares the options that apply now with the list last shown and emits on a difference only, so
// an unrelated change does not disturb the screen.
void OrderViewModel::refreshVisibleOptions()
{
    QList<OrderOptionDef> shown = visibleOptions();
    if (shown == m_shownOptions)
        return;
    m_shownOptions = std::move(shown);
    Q_EMIT visibleOptionsChanged();
}

// Uses the same default locale that setDiscountText() parses with, so the shown text can be read
// back. Zero shows as an empty field, which that method reads as 0 again.
QString OrderViewModel::discountText() const
{
    return m_discount == 0 ? QString() : QLocale().toString(m_discount, 'f', QLocale::FloatingPointShortest);
}

// Stays empty until an order was saved. submit() holds its busy state until the send has ended and
// sets the warning before letting go, so the sent sentence does not show too early.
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

QVariantMap OrderViewModel::productInfo(const QString& productId) const
{
    const auto found = m_known.constFind(productId);
    if (found == m_known.constEnd())
        return {};
    QVariantList toppings;
    for (const Topping& topping : found->toppings)
        toppings.append(toppingEntry(topping));
    return {{u"id"_s, found->id}, {u"name"_s, found->name}, {u"price"_s, found->price}, {u"toppings"_s, toppings}};
}

bool OrderViewModel::offersToppings(const QString& productId) const
{
    const auto found = m_known.constFind(productId);
    return found != m_known.constEnd() && !found->toppings.isEmpty();
}

bool OrderViewModel::addProduct(const QString& productId, const QStringList& toppingIds)
{
    const auto found = m_known.constFind(productId);
    if (found == m_known.constEnd())
        return false;
    // Works on a copy, so the product stays valid even if add() changes m_known.
    const Product product = *found;
    add(product, 1, chosenToppings(product, toppingIds));
    return true;
}

void OrderViewModel::changeLineToppings(const QString& lineId, const QStringList& toppingIds)
{
    const int row = m_cart.indexOf(lineId);
    if (row < 0)
        return;
    const std::optional<Product> product = productFor(m_cart.at(row));
    if (!product)
        return;
    changeToppings(lineId, chosenToppings(*product, toppingIds));
}

void OrderViewModel::selectCustomerAt(int row)
{
    // The row comes from the screen and may be outdated once the results have changed, hence the
    // range check.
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
    // An invalid moment leaves the stored value as it is; clearOption() is the way to remove it.
    if (!moment.isValid())
        return;
    setOptionText(key, withTime ? OptionDateTime::string(moment) : CustomFieldDate::string(moment));
}

void OrderViewModel::clearOption(const QString& key)
{
    setOption(key, std::nullopt);
}

// Blank text means a discount of 0. Text such as "abc" leaves the last readable discount in place
// and raises m_discountUnreadable, so a wrong entry can be told from a real amount.
void OrderViewModel::setDiscountText(const QString& text)
{
    bool ok = true;
    double value = 0;
    if (!text.trimmed().isEmpty())
        value = QLocale().toDouble(text.trimmed(), &ok);
    // The finite check also catches text that parses to infinity or NaN.
    const bool unreadable = !ok || !std::isfinite(value);
    if (!unreadable)
        setDiscount(value);
    if (m_discountUnreadable != unreadable) {
        m_discountUnreadable = unreadable;
        Q_EMIT derivedChanged();
    }
}

QString OrderViewModel::money(double amount)
{
    return Format::money(amount);
}

} // namespace marovelle
