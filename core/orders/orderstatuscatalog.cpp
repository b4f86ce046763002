/*
 * Keeps the status list that lookups scan and replaces it as workspaces are loaded. A load first
 * notes which workspace was asked for, falls back to the built-ins on a switch, then awaits the
 * service and applies the reply if nothing newer was asked. The setters emit only on a real
 * change.
 */
#include "orderstatuscatalog.h"

#include "apiorderlistservice.h"

#include "foundation/loadstate.h"

using namespace Qt::StringLiterals;

namespace marovelle {

OrderStatusCatalog::OrderStatusCatalog(QObject* parent) : QObject(parent), m_list(OrderStatus::defaults()) {}

QString OrderStatusCatalog::initialKey() const
{
    for (const OrderStatus& s : m_list) {
        if (s.initial)
            return s.key;
    }
    // With no initial status, a list of paid (system) and confirmed (not system) gives
    // "confirmed".
    for (const OrderStatus& s : m_list) {
        if (!s.system)
            return s.key;
    }
    return u"pending"_s;
}

std::optional<OrderStatus> OrderStatusCatalog::status(const QString& key) const
{
    for (const OrderStatus& s : m_list) {
        if (s.key == key)
            return s;
    }
    return std::nullopt;
}

QString OrderStatusCatalog::title(const QString& key) const
{
    const auto found = status(key);
    return found ? found->name : key;
}

QCoro::Task<> OrderStatusCatalog::load(OrderListService& service, std::optional<QString> workspaceId, bool force)
{
    // Noted before the early return: going back to a loaded workspace must also turn away a reply
    // still on its way for another.
    m_latestAsked = workspaceId;
    // Loaded already, and still showing that list: after a switch to another workspace the list holds the
    // built-ins while loadedFor still names this one, and coming back must ask again.
    if (!force && m_loadedFor && workspaceId && *m_loadedFor == *workspaceId && m_showingLoaded)
        co_return;
    // A forced load of the same workspace skips this and keeps its list on show until the reply.
    if (m_loadedFor != workspaceId) {
        setList(OrderStatus::defaults());
        m_showingLoaded = false;
    }
    // A failure is silent: a later unforced load tries again.
    auto statusesCall = optionally([&service] { return service.orderStatuses(); });
    std::optional<QList<OrderStatus>> reply = co_await std::move(statusesCall);
    // loadedFor stays as it was here, so the next unforced load asks again.
    if (!reply || reply->isEmpty() || m_latestAsked != workspaceId)
        co_return;
    setList(std::move(*reply));
    setLoadedFor(workspaceId);
    m_showingLoaded = true;
}

QCoro::Task<> OrderStatusCatalog::load(APIClient* api, std::optional<QString> workspaceId, bool force)
{
    if (!api)
        co_return;
    // Lives in this coroutine's frame; the co_await keeps it alive while the inner load uses it by
    // reference.
    APIOrderListService service(*api);
    co_await load(service, std::move(workspaceId), force);
}

void OrderStatusCatalog::setList(QList<OrderStatus> list)
{
    if (m_list == list)
        return;
    m_list = std::move(list);
    Q_EMIT listChanged();
}

void OrderStatusCatalog::setLoadedFor(std::optional<QString> workspaceId)
{
    if (m_loadedFor == workspaceId)
        return;
    m_loadedFor = std::move(workspaceId);
    Q_EMIT loadedForChanged();
}

} // namespace marovelle
