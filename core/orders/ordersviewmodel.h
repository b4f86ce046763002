#pragma once

#include "listedorders.h"
#include "orderlistmodel.h"
#include "orderlistservice.h"
#include "orderrange.h"

#include "foundation/clock.h"
#include "foundation/loadstate.h"

#include <QObject>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>

namespace marovelle {

// The order list of the orders screen: the current workspace's orders page by page, the four filters and
// the loading state. A change of status, range or sort reloads the first page; a search is applied by an
// explicit reload. An order changed on a screen opened from the list replaces its row or leaves the list,
// without a reload; a booking or cancellation there reloads. Only the newest reload applies its reply; a page
// append begun before it is dropped, and none starts while any first-page load runs. Each operation is a
// coroutine (tests await it); the invokables launch it in the model's scope, which ends with the model.
class OrdersViewModel : public QObject, public ListedOrders {
    Q_OBJECT
    Q_PROPERTY(marovelle::OrderListModel* orders READ orders CONSTANT)
    Q_PROPERTY(int total READ total NOTIFY totalChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY isLoadingMoreChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(QString errorMessage READ errorText WRITE setErrorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)

public:
    static constexpr int pageSize = 25;

    OrdersViewModel(OrderListService& service, Clock& clock = Clock::system(),
                    QTimeZone zone = QTimeZone::systemTimeZone(), QObject* parent = nullptr);
    ~OrdersViewModel() override;

    OrderListModel* orders() { return &m_orders; }
    int total() const { return m_total; }
    bool isLoading() const { return m_load.isBusy(); }
    bool isLoadingMore() const { return m_more.isBusy(); }
    bool hasMore() const { return m_hasMore; }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    bool hasError() const { return m_load.hasError(); }
    void setErrorMessage(std::optional<QString> message) { m_load.setError(std::move(message)); }
    void setErrorText(const QString& message) { setErrorMessage(message.isEmpty() ? std::nullopt : std::optional(message)); }

    const std::optional<OrderStatus>& status() const { return m_status; }
    OrderRange range() const { return m_range; }
    const OrderSort& sort() const { return m_sort; }
    const QString& search() const { return m_search; }
    // A different value reloads in the model's scope; the same value does nothing.
    void setStatus(std::optional<OrderStatus> status);
    void setRange(OrderRange range);
    void setSort(OrderSort sort);
    // Only stored: the screen reloads when the search is submitted or cleared.
    void setSearch(const QString& search);

    QCoro::Task<> reload();
    QCoro::Task<> loadMore();
    // Loads the next page when the row is among the last `prefetch` rows.
    QCoro::Task<> loadMoreIfNeeded(QString orderId, int prefetch);

    std::optional<OrderDetail> listed(const QString& id) const override;
    void changed(const OrderDetail& updated) override;
    Q_INVOKABLE void startReload() override;
    Q_INVOKABLE void startLoadMoreIfNeeded(const QString& orderId, int prefetch = 8);

Q_SIGNALS:
    void totalChanged();
    void isLoadingChanged();
    void isLoadingMoreChanged();
    void hasMoreChanged();
    void errorMessageChanged();
    void searchChanged();
    void filtersChanged();

private:
    // The request of a page with the filters of this moment, holding what it needs.
    std::function<QCoro::Task<OrderPage>()> request(int page) const;
    void setTotal(int total);
    void setHasMore(bool hasMore);
    void filterChanged();

    OrderListService& m_service;
    Clock& m_clock;
    QTimeZone m_zone;
    OrderListModel m_orders;
    int m_total = 0;
    bool m_hasMore = false;
    std::optional<OrderStatus> m_status;
    OrderRange m_range = OrderRange::All;
    OrderSort m_sort;
    QString m_search;
    int m_page = 1;
    // The latest reload: shared with the reloads running, which drop an overtaken failure unreported.
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
    int m_firstPageLoads = 0;    // reloads still running, overtaken or not
    bool m_rowsRemoved = false; // a status change took rows out of the loaded pages since the last page
    // A reload over an empty list shows as busy only while it is the latest.
    std::optional<LoadState::BusyHold> m_reloadBusy;
    LoadState m_more; // next pages: busy is isLoadingMore; a failure is reported, never shown
    LoadState m_load; // last: its work ends first, while the members it might touch still exist
};

} // namespace marovelle
