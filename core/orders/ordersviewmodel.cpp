#include "ordersviewmodel.h"

#include "foundation/errorreporting.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

OrdersViewModel::OrdersViewModel(OrderListService& service, Clock& clock, QTimeZone zone, QObject* parent)
    : QObject(parent), m_service(service), m_clock(clock), m_zone(std::move(zone))
{
}

OrdersViewModel::~OrdersViewModel() = default;

void OrdersViewModel::setErrorMessage(std::optional<QString> message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = std::move(message);
    Q_EMIT errorMessageChanged();
}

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
    m_scope.launch([this]() -> QCoro::Task<> { co_await reload(); });
}

void OrdersViewModel::startLoadMoreIfNeeded(const QString& orderId, int prefetch)
{
    m_scope.launch([this, orderId, prefetch]() -> QCoro::Task<> { co_await loadMoreIfNeeded(orderId, prefetch); });
}

QCoro::Task<OrderPage> OrdersViewModel::request(int page)
{
    // The filters of this moment; the range's start is computed now, at every request.
    std::optional<QString> search = m_search;
    std::optional<QDateTime> from = orderRange::start(m_range, m_clock.now(), m_zone);
    co_return co_await m_service.orders(m_status, std::move(search), std::move(from), m_sort, page, pageSize);
}

QCoro::Task<> OrdersViewModel::reload()
{
    const int generation = ++m_generation;
    ++m_firstPageLoads;
    // A cancellation may mean the model is gone (its scope ends with it): the flags are only put right when
    // it still lives, for an awaiting caller whose own work was cancelled.
    const QPointer<OrdersViewModel> self(this);
    setLoading(m_orders.count() == 0);
    try {
        const OrderPage reply = co_await request(1);
        --m_firstPageLoads;
        if (generation != m_generation)
            co_return;
        m_orders.setOrders(reply.orders);
        setTotal(reply.total);
        m_page = 1;
        m_rowsRemoved = false;
        setHasMore(reply.orders.size() < reply.total);
        setErrorMessage(std::nullopt);
        setLoading(false);
    } catch (const CancelledError&) {
        if (self) {
            --m_firstPageLoads;
            if (generation == m_generation)
                setLoading(false);
        }
        throw;
    } catch (const std::exception& error) {
        --m_firstPageLoads;
        if (generation != m_generation)
            co_return;
        ErrorReporting::report(error, u"OrdersViewModel.reload"_s);
        setErrorMessage(describeException(error));
        setLoading(false);
    }
}

QCoro::Task<> OrdersViewModel::loadMore()
{
    // No append while a first page is on its way (even an overtaken one): its rows would land under a list
    // about to be replaced, or the page number would be counted from the wrong first page.
    if (!m_hasMore || m_isLoadingMore || m_isLoading || m_firstPageLoads > 0)
        co_return;
    setLoadingMore(true);
    const int generation = m_generation;
    const QPointer<OrdersViewModel> self(this); // see reload
    // Rows taken out by a status change moved the service's offsets back: the next page would skip as many
    // orders, so the last loaded page is asked again and its repeats dropped.
    const bool again = m_rowsRemoved;
    const int page = again ? m_page : m_page + 1;
    try {
        const OrderPage reply = co_await request(page);
        if (generation != m_generation) {
            setLoadingMore(false);
            co_return;
        }
        QSet<QString> listed;
        for (const OrderDetail& order : m_orders.orders())
            listed.insert(order.id);
        QList<OrderDetail> fresh;
        for (const OrderDetail& order : reply.orders) {
            if (!listed.contains(order.id))
                fresh.append(order);
        }
        m_orders.append(fresh);
        m_page = page;
        if (again)
            m_rowsRemoved = false;
        setTotal(reply.total);
        setHasMore(m_orders.count() < reply.total);
        setLoadingMore(false);
    } catch (const CancelledError&) {
        if (self)
            setLoadingMore(false);
        throw;
    } catch (const std::exception&) {
        // Silent: the list keeps what it has and the next call asks for the same page.
        setLoadingMore(false);
    }
}

QCoro::Task<> OrdersViewModel::loadMoreIfNeeded(QString orderId, int prefetch)
{
    const int row = m_orders.indexOf(orderId);
    if (row < 0)
        co_return;
    if (row >= m_orders.count() - prefetch)
        co_await loadMore();
}

QCoro::Task<std::optional<OrderDetail>> OrdersViewModel::changeStatus(OrderDetail order, OrderStatus status)
{
    if (order.status == status.key)
        co_return order;
    // A detail screen's status change ends even after the orders screen (and this model) went away.
    const QPointer<OrdersViewModel> self(this);
    try {
        const OrderDetail updated = co_await m_service.setOrderStatus(order.id, status);
        if (!self)
            co_return updated;
        if (const int row = m_orders.indexOf(order.id); row >= 0) {
            if (m_status && m_status->key != updated.status) {
                m_orders.remove(row);
                m_rowsRemoved = true;
                setTotal(std::max(m_total - 1, 0));
            } else {
                m_orders.replace(row, updated);
            }
        }
        co_return updated;
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& error) {
        if (self)
            setErrorMessage(describeException(error));
        co_return std::nullopt;
    }
}

void OrdersViewModel::setTotal(int total)
{
    if (m_total == total)
        return;
    m_total = total;
    Q_EMIT totalChanged();
}

void OrdersViewModel::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void OrdersViewModel::setLoadingMore(bool loading)
{
    if (m_isLoadingMore == loading)
        return;
    m_isLoadingMore = loading;
    Q_EMIT isLoadingMoreChanged();
}

void OrdersViewModel::setHasMore(bool hasMore)
{
    if (m_hasMore == hasMore)
        return;
    m_hasMore = hasMore;
    Q_EMIT hasMoreChanged();
}

} // namespace marovelle
