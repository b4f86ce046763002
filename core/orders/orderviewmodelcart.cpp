// The order form's product search and cart.

#include "orderviewmodel.h"

#include "formatting/textfolding.h"
#include "foundation/trimming.h"
#include "foundation/worklauncher.h"

#include <QScopeGuard>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

double toppingsPrice(const QList<Topping>& toppings)
{
    double sum = 0;
    for (const Topping& topping : toppings)
        sum += topping.price;
    return sum;
}

} // namespace

std::optional<Product> OrderViewModel::productFor(const CartLine& line) const
{
    // The product is looked up by id alone, whatever the line's toppings, and returned as a copy.
    // One that is not in m_known gives nothing.
    const auto found = m_known.constFind(line.productId);
    if (found == m_known.constEnd())
        return std::nullopt;
    return *found;
}

QCoro::Task<> OrderViewModel::runSearch()
{
    // Numbers this search so that later steps can tell whether it was overtaken. If search 1 is
    // still waiting when search 2 starts, the reply to 1 finds the counter at 2 and is dropped.
    const int generation = ++*m_searchGeneration;
    const QString query = trimBlanks(m_search);
    // The new hold comes before the old one goes, so that busy does not flicker between two searches.
    std::optional<LoadState::BusyHold> busy(m_searching.holdBusy());
    m_searchBusy.reset();
    m_searchBusy.emplace(std::move(*busy));
    // The latest search lets busy go however it ends, a cancellation included.
    const auto idle = qScopeGuard(whileAlive(this, [this, generation] {
        // An overtaken search that ends late must leave the hold alone, because it belongs to the
        // newer search by then.
        if (generation == *m_searchGeneration)
            m_searchBusy.reset();
    }));
    // The empty query shows a first screenful; a typed one asks for more than is shown, since the client's
    // own folding match may keep fewer than the service found.
    std::function<QCoro::Task<QList<Product>>()> fetch
        = [service = &m_service, search = query.isEmpty() ? std::nullopt : std::optional(query),
           limit = query.isEmpty() ? 20 : 60] { return service->products(search, limit); };
    auto searchCall = m_load.run(
        u"OrderViewModel.runSearch"_s,
        [fetch = std::move(fetch), generation, latest = m_searchGeneration] {
            // Swallows the failure of an overtaken search before m_load sees it, giving an empty
            // inner optional. That is why the reply below has two levels, and both are tested
            // before use.
            return unlessOvertaken(fetch, generation, latest);
        },
        LoadState::Busy::Quiet);
    const std::optional<std::optional<QList<Product>>> reply = co_await std::move(searchCall);
    if (generation != *m_searchGeneration)
        co_return;
    // A failed search skips this block, so the products listed earlier stay.
    if (reply && *reply) {
        QList<Product> kept;
        for (const Product& product : **reply) {
            // Remembered before any filtering, so that inactive products and those past the limit
            // can still be found by id. Of 40 active matches, 30 are listed and all 40 remembered.
            m_known.insert(product.id, product);
            if (!product.isActive || kept.size() >= resultLimit)
                continue;
            if (containsFolded(product.name, query) || containsFolded(product.code.value_or(QString()), query))
                kept.append(product);
        }
        setResults(std::move(kept));
        m_load.clearError();
    }
}

void OrderViewModel::add(const Product& product, int quantity, const QList<Topping>& toppings)
{
    m_known.insert(product.id, product);
    const int row = m_cart.indexOf(CartLine::key(product.id, toppings));
    // The same product with the same toppings joins its existing line, which keeps its name and
    // unit price. Only the quantity grows, up to the maximum: 995 plus 10 gives 999.
    if (row >= 0) {
        CartLine line = m_cart.at(row);
        line.quantity = std::min(line.quantity + quantity, maxQuantity);
        m_cart.replace(row, line);
    } else {
        CartLine line;
        line.productId = product.id;
        line.name = product.name;
        // The unit price includes the toppings; changeToppings depends on this when it takes them
        // out again.
        line.unitPrice = product.price + toppingsPrice(toppings);
        line.unit = product.unit;
        line.quantity = std::max(quantity, 1);
        line.toppings = toppings;
        m_cart.append(line);
    }
    cartChanged();
}

void OrderViewModel::changeToppings(const QString& lineId, const QList<Topping>& toppings)
{
    const int row = m_cart.indexOf(lineId);
    if (row < 0)
        return;
    CartLine line = m_cart.at(row);
    // The base price comes from the line itself, so the product need not be remembered. A line at
    // 45000 with toppings of 10000, changed to toppings of 5000, becomes 40000.
    line.unitPrice = line.unitPrice - toppingsPrice(line.toppings) + toppingsPrice(toppings);
    line.toppings = toppings;
    // Taken after the new toppings are set, since the line may now equal another one and must then
    // merge with it.
    const QString key = line.id();
    int into = -1;
    for (int other = 0; other < m_cart.count(); ++other) {
        if (other != row && m_cart.at(other).id() == key) {
            into = other;
            break;
        }
    }
    if (into < 0) {
        m_cart.replace(row, line);
    } else {
        CartLine merged = m_cart.at(into);
        merged.quantity = std::min(merged.quantity + line.quantity, maxQuantity);
        // The merged line is written before the old one is removed, because a removal shifts later
        // rows: with row 0 merging into row 2, the target would already sit at row 1.
        m_cart.replace(into, merged);
        m_cart.remove(row);
    }
    cartChanged();
}

void OrderViewModel::setQuantity(const QString& lineId, int quantity)
{
    const int row = m_cart.indexOf(lineId);
    if (row < 0)
        return;
    // Zero or less removes the line, so a cart line never gets such a quantity here.
    if (quantity <= 0) {
        m_cart.remove(row);
    } else {
        CartLine line = m_cart.at(row);
        line.quantity = std::min(quantity, maxQuantity);
        m_cart.replace(row, line);
    }
    cartChanged();
}

void OrderViewModel::remove(const QString& lineId)
{
    bool removed = false;
    // Runs from the end so that a removal does not shift rows still to be checked, and continues
    // past a match to take every line with this id.
    for (int row = m_cart.count() - 1; row >= 0; --row) {
        if (m_cart.at(row).id() == lineId) {
            m_cart.remove(row);
            removed = true;
        }
    }
    if (removed)
        cartChanged();
}

void OrderViewModel::removePositions(const QList<int>& positions)
{
    QStringList keys;
    for (int position : positions) {
        if (position >= 0 && position < m_cart.count())
            keys.append(m_cart.at(position).id());
    }
    // A position given twice yields its key twice; the second removal finds nothing and signals
    // nothing.
    for (const QString& key : std::as_const(keys))
        remove(key);
}

} // namespace marovelle
