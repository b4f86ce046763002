/*
 * Loads the inbox page by page and keeps the list right while requests overlap. Each reload()
 * raises a generation number; a request notes the number when it starts and drops its answer if
 * the number has moved on, so a late answer cannot overwrite a newer reload's list.
 * refreshInBackground() merges a fresh first page into the rows and loadMore() appends the next
 * page, and neither raises the number. A changed status reloads by itself, whereas a changed
 * search only signals and waits for a reload to be started.
 */
#include "inboxviewmodel.h"

#include "foundation/trimming.h"
#include "foundation/worklauncher.h"

#include <QScopeGuard>
#include <QSet>

using namespace Qt::StringLiterals;

namespace marovelle {

InboxViewModel::InboxViewModel(std::shared_ptr<ChatService> service, ListCache* cache,
                               std::optional<QString> cacheKey, QObject* parent)
    : QObject(parent), m_service(std::move(service)),
      m_rows(m_conversations, cache, std::move(cacheKey), &Conversation::unread,
             [this] { Q_EMIT totalUnreadChanged(); })
{
    connect(&m_load, &LoadState::busyChanged, this, &InboxViewModel::isLoadingChanged);
    connect(&m_load, &LoadState::errorChanged, this, &InboxViewModel::errorMessageChanged);
    connect(&m_more, &LoadState::busyChanged, this, &InboxViewModel::isLoadingMoreChanged);
}

InboxViewModel::~InboxViewModel() = default;

QCoro::Task<> InboxViewModel::reload()
{
    const quint64 token = ++*m_generation;
    // The new hold comes before the old one goes, so that busy does not flicker between two reloads.
    std::optional<LoadState::BusyHold> busy;
    // Only an empty list shows as loading; with rows on screen the reload stays quiet.
    if (conversations().isEmpty())
        busy.emplace(m_load.holdBusy());
    m_reloadBusy.reset();
    if (busy)
        m_reloadBusy.emplace(std::move(*busy));
    // The latest reload lets busy go however it ends, a cancellation included.
    const auto idle = qScopeGuard(whileAlive(this, [this, token] {
        // An overtaken reload must not end the hold that the newer one now keeps.
        if (*m_generation == token)
            m_reloadBusy.reset();
    }));
    // Status and search are copied at the start, while latest points at the live number, so the
    // closure can tell after the wait that it was overtaken. If such a call failed, the inner
    // optional comes back empty.
    auto reloadCall = m_load.run(
        u"InboxViewModel.reload"_s,
        [service = m_service, status = m_status, search = m_search, token,
         latest = m_generation]() -> QCoro::Task<std::optional<Paged<Conversation>>> {
            std::optional<Paged<Conversation>> fetched;
            auto failureOfCall = failureOf(
                [&]() -> QCoro::Task<> { fetched = co_await service->conversations(status, search, 1, pageSize); });
            const Failure failure = co_await std::move(failureOfCall);
            // A reload overtaken by a newer one fails without a word.
            if (failure && token == *latest)
                failure.rethrow();
            co_return fetched;
        },
        LoadState::Busy::Quiet);
    const std::optional<std::optional<Paged<Conversation>>> page = co_await std::move(reloadCall);
    if (*m_generation != token)
        co_return; // a newer reload owns the list and the loading flag
    if (!page || !*page)
        co_return;
    m_rows.setRows((*page)->data);
    m_page = 1;
    setHasMore((*page)->data.size() < (*page)->total);
    m_load.clearError();
    persist();
}

QCoro::Task<> InboxViewModel::refreshInBackground()
{
    const quint64 token = *m_generation;
    // Reported, never shown: the list on screen stays as it is.
    auto refreshCall = m_load.run(
        u"InboxViewModel.refreshInBackground"_s,
        [service = m_service, status = m_status, search = m_search] {
            return reported(u"InboxViewModel.refreshInBackground"_s,
                            [service, status, search] { return service->conversations(status, search, 1, pageSize); });
        },
        LoadState::Busy::Quiet);
    const std::optional<std::optional<Paged<Conversation>>> fetched = co_await std::move(refreshCall);
    if (!fetched || !*fetched || *m_generation != token)
        co_return;
    const Paged<Conversation>& page = **fetched;
    const QList<Conversation> merged = mergeFirstPage(conversations(), page.data, page.total);
    if (merged != conversations()) {
        m_rows.setRows(merged);
        persist();
    }
    if (m_page == 1)
        setHasMore(conversations().size() < page.total);
    m_load.clearError();
}

QCoro::Task<> InboxViewModel::loadMore()
{
    // One page at a time, and not during a reload that shows as loading; a quiet reload is caught
    // by the token instead.
    if (!m_hasMore || m_more.isBusy() || m_load.isBusy())
        co_return;
    const quint64 token = *m_generation;
    // Not shown: the next call asks for the same page again.
    auto loadMoreCall = m_more.run(u"InboxViewModel.loadMore"_s,
                                   [service = m_service, status = m_status, search = m_search, next = m_page + 1] {
                                       return service->conversations(status, search, next, pageSize);
                                   });
    const std::optional<Paged<Conversation>> page = co_await std::move(loadMoreCall);
    if (!page || *m_generation != token)
        co_return;
    QSet<QString> listed;
    for (const Conversation& c : conversations())
        listed.insert(c.id);
    // Taken after the wait, so what a refresh changed meanwhile is kept. If a new conversation
    // pushed the 20th row onto page 2, that row comes a second time and is skipped: 20 rows and 20
    // fetched ones give 39.
    QList<Conversation> rows = conversations();
    for (const Conversation& c : page->data) {
        if (!listed.contains(c.id))
            rows.append(c);
    }
    m_rows.setRows(rows);
    ++m_page;
    setHasMore(rows.size() < page->total);
}

void InboxViewModel::applyContactName(const QString& id, const QString& name)
{
    // An empty name is stored as no name at all.
    apply([&](Conversation& c) { c.contactName = name.isEmpty() ? std::nullopt : std::optional(name); }, id);
}

// Existing rows missing from the fresh page survive only if they are older than its last row or
// have no time. Say fresh is A at 10:05 and B at 10:00 with a total of 5, and existing is D at
// 10:02, B, C at 9:50 and E without a time. The cut-off is 10:00, so C and E follow A and B. D is
// dropped: its time falls within the fresh page, yet it is not there.
QList<Conversation> InboxViewModel::mergeFirstPage(const QList<Conversation>& existing,
                                                   const QList<Conversation>& fresh, int total)
{
    // The fresh page stands alone when it already holds the whole total, is empty or gives no
    // cut-off time.
    if (fresh.size() >= total || fresh.isEmpty() || !fresh.last().lastMessageAt)
        return fresh;
    const QDateTime cutOff = *fresh.last().lastMessageAt;
    QSet<QString> freshIds;
    freshIds.reserve(fresh.size());
    for (const Conversation& c : fresh)
        freshIds.insert(c.id);
    QList<Conversation> result = fresh;
    for (const Conversation& c : existing) {
        if (!freshIds.contains(c.id) && (!c.lastMessageAt || *c.lastMessageAt < cutOff))
            result.append(c);
    }
    return result;
}

void InboxViewModel::setStatus(std::optional<ConversationStatus> status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
    startReload();
}

QString InboxViewModel::statusText() const
{
    return m_status ? json::rawValue(*m_status) : QString();
}

void InboxViewModel::setStatusText(const QString& raw)
{
    // Text that is no raw status, "" included, turns the filter off.
    setStatus(json::fromRawValue<ConversationStatus>(raw));
}

void InboxViewModel::setSearch(const QString& search)
{
    if (m_search == search)
        return;
    m_search = search;
    Q_EMIT searchChanged();
}

void InboxViewModel::startReload()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await reload(); });
}

void InboxViewModel::startRefresh()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await refreshInBackground(); });
}

void InboxViewModel::startLoadMore()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await loadMore(); });
}

void InboxViewModel::persist()
{
    // A filtered list would replace the cached whole inbox, so it is not saved; a search of only
    // spaces or tabs counts as none.
    if (!m_status && trimSpacesAndTabs(m_search).isEmpty())
        m_rows.save(conversations().mid(0, pageSize));
}

void InboxViewModel::setHasMore(bool value)
{
    if (m_hasMore == value)
        return;
    m_hasMore = value;
    Q_EMIT hasMoreChanged();
}

} // namespace marovelle
