/*
 * Prints paid orders by itself, by polling. autoPrintLoop() enters the workspace and runs one
 * autoPrintOnce() after another, so passes do not overlap. A pass fetches a page of orders, picks
 * those due and sends them through the same print() as a manual receipt. Members can change during
 * each wait, so the workspace is compared again after it.
 */
#include "printerstore.h"

#include "orders/orderendpoints.h"

#include "foundation/cancellation.h"

#include <QLoggingCategory>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAutoPrint, "marovelle.printing.auto")

namespace marovelle {

QCoro::Task<> PrinterStore::autoPrintLoop(APIClient* api, std::optional<QString> workspaceId, QString workspaceName,
                                          bool canViewOrders)
{
    use(std::move(workspaceId), std::move(workspaceName));
    if (!canViewOrders || !api)
        co_return;
    CancelScope::throwIfCancelled();
    for (;;) {
        // Tested anew on every round, so a switch or a printer added meanwhile counts from the
        // next pass.
        if (m_options.autoPrintOnPaid && defaultPrinter() && m_autoSince)
            co_await autoPrintOnce(api, *m_autoSince);
        co_await m_clock.sleep(autoPrintPeriod);
    }
}

QCoro::Task<> PrinterStore::autoPrintOnce(APIClient* api, QDateTime since)
{
    // The pass prints for the workspace it started in: a switch while it waits for the list ends it.
    const std::optional<QString> workspace = m_workspaceId;
    OrderPage page;
    try {
        // Named arguments: GCC 12 destroys a temporary built inside a co_await expression twice.
        std::optional<OrderStatus> anyStatus;
        std::optional<QString> noSearch;
        std::optional<QDateTime> noStart;
        OrderSort sort = OrderSort::defaultSort();
        page = co_await orderapi::orders(*api, std::move(anyStatus), std::move(noSearch), std::move(noStart),
                                         std::move(sort), 1, autoPrintPageSize);
    } catch (const Error& error) {
        qCDebug(lcAutoPrint) << "order list failed:" << error.message();
        co_return;
    }
    if (m_workspaceId != workspace)
        co_return;

    QList<OrderDetail> due;
    for (const OrderDetail& order : std::as_const(page.orders)) {
        // The start is inclusive: an order paid exactly at since is due. Orders without paidAt
        // stop here, which lets the sort below dereference it.
        if (order.paidAt && *order.paidAt >= since && !m_printedIds.contains(order.id) && order.status != OrderStatus::cancelled.key)
            due.append(order);
    }
    // Oldest payment first; equal times keep the page's order.
    std::stable_sort(due.begin(), due.end(),
                     [](const OrderDetail& a, const OrderDetail& b) { return *a.paidAt < *b.paidAt; });

    for (const OrderDetail& order : std::as_const(due)) {
        // A running print would make print() answer Busy; the remaining orders wait for the next
        // pass.
        if (m_printing || m_workspaceId != workspace)
            co_return;
        OrderDetail copy = order;
        std::optional<PrinterConfig> defaultOne;
        // Anything but Sent ends the pass with the order unrecorded, so a later pass can try it
        // again.
        if (co_await print(std::move(copy), std::move(defaultOne)) != PrintOutcome::Sent)
            co_return;
        // m_printedIds now belongs to another workspace, and this id must not enter it.
        if (m_workspaceId != workspace)
            co_return;
        m_printedIds.append(order.id);
        // Drops the oldest ids from the front: at 301 entries, one goes.
        if (m_printedIds.size() > maxPrintedIds)
            m_printedIds.remove(0, m_printedIds.size() - maxPrintedIds);
        // Saved after each receipt, so a pass that ends early keeps what it has printed.
        save();
    }
}

} // namespace marovelle
