#include "ordersviewmodel.h"

#include "foundation/worklauncher.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

OrdersViewModel::OrdersViewModel(OrderListService& service, Clock& clock, QTimeZone zone, QObject* parent)
    : QObject(parent), m_service(service), m_clock(clock), m_zone(std::move(zone))
{
    connect(&m_load, &LoadState::busyChanged, this, &OrdersViewModel::isLoadingChanged);
    connect(&m_load, &LoadState::errorChanged, this, &OrdersViewModel::errorMessageChanged);
    connect(&m_more, &LoadState::busyChanged, this, &OrdersViewModel::isLoadingMoreChanged);
}

OrdersViewModel::~OrdersViewModel() = default;

void OrdersViewModel::setStatus(std::optional<OrderStatus> status)
{
    if (m_status == status)
        return;
    m_status = std::move(status);
    filterChanged();
}

void OrdersViewModel::setRange(OrderRange range)
{
    if (m_range == range)
        return;
    m_range = range;
    filterChanged();
}

void OrdersViewModel::setSort(OrderSort sort)
{
    if (m_sort == sort)
        return;
    m_sort = std::move(sort);
    filterChanged();
}

void OrdersViewModel::setSearch(const QString& search)
{
    if (m_search == search)
        return;
    m_search = search;
    Q_EMIT searchChanged();
}

void OrdersViewModel::filterChanged()
{
    Q_EMIT filtersChanged();
    startReload();
}

void OrdersViewModel::startReload()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await reload(); });
}

void OrdersViewModel::startLoadMoreIfNeeded(const QString& orderId, int prefetch)
{
    m_load.launch([this, orderId, prefetch]() -> QCoro::Task<> { co_await loadMoreIfNeeded(orderId, prefetch); });
}

std::function<QCoro::Task<OrderPage>()> OrdersViewModel::request(int page) const
{
    // The filters of this moment; the range's start is computed now, at every request.
    return [service = &m_service, status = m_status, search = std::optional<QString>(m_search),
            from = orderRange::start(m_range, m_clock.now(), m_zone), sort = m_sort,
            page] { return service->orders(status, search, from, sort, page, pageSize); };
}

QCoro::Task<> OrdersViewModel::reload()
{
    const int generation = ++*m_generation;
    // The new hold comes before the old one goes, so that busy does not flicker between two reloads.
    std::optional<LoadState::BusyHold> busy;
    if (m_orders.count() == 0)
        busy.emplace(m_load.holdBusy());
    m_reloadBusy.reset();
    if (busy)
        m_reloadBusy.emplace(std::move(*busy));
    // The latest reload lets busy go however it ends, a cancellation included.
    const auto idle = qScopeGuard(whileAlive(this, [this, generation] {
        if (generation == *m_generation)
            m_reloadBusy.reset();
    }));
    std::optional<std::optional<OrderPage>> reply;
    {
        // A next page waits while any first page is on its way, until it lands or the reload ends otherwise.
        ++m_firstPageLoads;
        const auto counted = qScopeGuard(whileAlive(this, [this] { --m_firstPageLoads; }));
        auto reloadCall = m_load.run(
            u"OrdersViewModel.reload"_s,
            [fetch = request(1), generation, latest = m_generation]() -> QCoro::Task<std::optional<OrderPage>> {
                std::optional<OrderPage> fetched;
                auto failureOfCall = failureOf([&]() -> QCoro::Task<> { fetched = co_await fetch(); });
                const Failure failure = co_await std::move(failureOfCall);
                // A reload overtaken by a newer one fails without a word.
                if (failure && generation == *latest)
                    failure.rethrow();
                co_return fetched;
            },
            LoadState::Busy::Quiet);
        reply = co_await std::move(reloadCall);
    }
    if (generation != *m_generation || !reply || !*reply)
        co_return;
    const OrderPage& first = **reply;
    m_orders.setOrders(first.orders);
    setTotal(first.total);
    m_page = 1;
    m_rowsRemoved = false;
    setHasMore(first.orders.size() < first.total);
    m_load.clearError();
}

QCoro::Task<> OrdersViewModel::loadMore()
{
    // No append while a first page is on its way (even an overtaken one): its rows would land under a list
    // about to be replaced, or the page number would be counted from the wrong first page.
    if (!m_hasMore || m_more.isBusy() || isLoading() || m_firstPageLoads > 0)
        co_return;
    const int generation = *m_generation;
    // Rows taken out by a status change moved the service's offsets back: the next page would skip as many
    // orders, so the last loaded page is asked again and its repeats dropped.
    const bool again = m_rowsRemoved;
    const int page = again ? m_page : m_page + 1;
    auto loadMoreCall = m_more.run(u"OrdersViewModel.loadMore"_s, request(page));
    // A failure leaves the list as it is: the next call asks for the same page.
    const std::optional<OrderPage> reply = co_await std::move(loadMoreCall);
    if (!reply || generation != *m_generation)
        co_return;
    QSet<QString> listed;
    for (const OrderDetail& order : m_orders.orders())
        listed.insert(order.id);
    QList<OrderDetail> fresh;
    for (const OrderDetail& order : reply->orders) {
        if (!listed.contains(order.id))
            fresh.append(order);
    }
    m_orders.append(fresh);
    m_page = page;
    if (again)
        m_rowsRemoved = false;
    setTotal(reply->total);
    setHasMore(m_orders.count() < reply->total);
}

QCoro::Task<> OrdersViewModel::loadMoreIfNeeded(QString orderId, int prefetch)
{
    const int row = m_orders.indexOf(orderId);
    if (row < 0)
        co_return;
    if (row >= m_orders.count() - prefetch)
        co_await loadMore();
}

std::optional<OrderDetail> OrdersViewModel::listed(const QString& id) const
{
    const int row = m_orders.indexOf(id);
    return row >= 0 ? std::optional(m_orders.orders().at(row)) : std::nullopt;
}

void OrdersViewModel::changed(const OrderDetail& updated)
{
    const int row = m_orders.indexOf(updated.id);
    if (row < 0)
        return;
    if (m_status && m_status->key != updated.status) {
        m_orders.remove(row);
        m_rowsRemoved = true;
        setTotal(std::max(m_total - 1, 0));
    } else {
        m_orders.replace(row, updated);
    }
}

void OrdersViewModel::setTotal(int total)
{
    if (m_total == total)
        return;
    m_total = total;
    Q_EMIT totalChanged();
}

void OrdersViewModel::setHasMore(bool hasMore)
{
    if (m_hasMore == hasMore)
        return;
    m_hasMore = hasMore;
    Q_EMIT hasMoreChanged();
}

} // namespace marovelle
