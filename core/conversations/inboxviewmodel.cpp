#include "inboxviewmodel.h"

#include "foundation/listcache.h"
#include "foundation/errorreporting.h"
#include "foundation/trimming.h"

#include <QPointer>
#include <QSet>

using namespace Qt::StringLiterals;

namespace marovelle {

InboxViewModel::InboxViewModel(std::shared_ptr<ChatService> service, ListCache* cache,
                               std::optional<QString> cacheKey, QObject* parent)
    : QObject(parent), m_service(std::move(service)), m_cache(cache), m_cacheKey(std::move(cacheKey))
{
    if (m_cache && m_cacheKey) {
        if (auto cached = m_cache->load<QList<Conversation>>(*m_cacheKey))
            m_conversations.setRows(*cached);
    }
}

InboxViewModel::~InboxViewModel() = default;

QCoro::Task<> InboxViewModel::reload()
{
    QPointer<InboxViewModel> self(this);
    auto service = m_service;
    const quint64 token = ++m_generation;
    setIsLoading(conversations().isEmpty());
    std::optional<Paged<Conversation>> page;
    try {
        page = co_await service->conversations(m_status, m_search, 1, pageSize);
    } catch (const CancelledError&) {
    } catch (const std::exception& e) {
        if (self && m_generation == token) {
            ErrorReporting::report(e, u"InboxViewModel.reload"_s);
            setErrorMessage(describeException(e));
        }
    }
    if (!self || m_generation != token)
        co_return; // a newer reload owns the list and the loading flag
    if (page) {
        setRows(page->data);
        m_page = 1;
        setHasMore(page->data.size() < page->total);
        setErrorMessage(std::nullopt);
        persist();
    }
    setIsLoading(false);
}

QCoro::Task<> InboxViewModel::refreshInBackground()
{
    QPointer<InboxViewModel> self(this);
    auto service = m_service;
    const quint64 token = m_generation;
    try {
        const Paged<Conversation> page = co_await service->conversations(m_status, m_search, 1, pageSize);
        if (!self || m_generation != token)
            co_return;
        const QList<Conversation> merged = mergeFirstPage(conversations(), page.data, page.total);
        if (merged != conversations()) {
            setRows(merged);
            persist();
        }
        if (m_page == 1)
            setHasMore(conversations().size() < page.total);
        setErrorMessage(std::nullopt);
    } catch (const std::exception& e) {
        ErrorReporting::report(e, u"InboxViewModel.refreshInBackground"_s);
    }
}

QCoro::Task<> InboxViewModel::loadMore()
{
    if (!m_hasMore || m_isLoadingMore || m_isLoading)
        co_return;
    QPointer<InboxViewModel> self(this);
    auto service = m_service;
    const quint64 token = m_generation;
    setIsLoadingMore(true);
    std::optional<Paged<Conversation>> page;
    try {
        page = co_await service->conversations(m_status, m_search, m_page + 1, pageSize);
    } catch (const std::exception&) {
        // Quiet: the next call asks for the same page again.
    }
    if (!self)
        co_return;
    if (page && m_generation == token) {
        QSet<QString> listed;
        for (const Conversation& c : conversations())
            listed.insert(c.id);
        QList<Conversation> rows = conversations();
        for (const Conversation& c : page->data) {
            if (!listed.contains(c.id))
                rows.append(c);
        }
        setRows(rows);
        ++m_page;
        setHasMore(rows.size() < page->total);
    }
    setIsLoadingMore(false);
}

void InboxViewModel::applyContactName(const QString& id, const QString& name)
{
    apply([&](Conversation& c) { c.contactName = name.isEmpty() ? std::nullopt : std::optional(name); }, id);
}

void InboxViewModel::apply(const std::function<void(Conversation&)>& change, const QString& id)
{
    const QList<Conversation>& rows = conversations();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].id != id)
            continue;
        Conversation copy = rows[i];
        change(copy);
        if (copy == rows[i])
            return;
        const qint64 unreadBefore = totalUnread();
        m_conversations.setRow(i, copy);
        if (totalUnread() != unreadBefore)
            Q_EMIT totalUnreadChanged();
        return;
    }
}

QList<Conversation> InboxViewModel::mergeFirstPage(const QList<Conversation>& existing,
                                                   const QList<Conversation>& fresh, int total)
{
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
    beginReload();
}

QString InboxViewModel::statusText() const
{
    return m_status ? json::rawValue(*m_status) : QString();
}

void InboxViewModel::setStatusText(const QString& raw)
{
    setStatus(json::fromRawValue<ConversationStatus>(raw));
}

void InboxViewModel::setSearch(const QString& search)
{
    if (m_search == search)
        return;
    m_search = search;
    Q_EMIT searchChanged();
}

int InboxViewModel::totalUnread() const
{
    qint64 sum = 0;
    for (const Conversation& c : conversations())
        sum += c.unread();
    return int(sum);
}

void InboxViewModel::beginReload()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await reload(); });
}

void InboxViewModel::beginRefresh()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await refreshInBackground(); });
}

void InboxViewModel::beginLoadMore()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await loadMore(); });
}

void InboxViewModel::setRows(const QList<Conversation>& rows)
{
    const int unreadBefore = totalUnread();
    m_conversations.setRows(rows);
    if (totalUnread() != unreadBefore)
        Q_EMIT totalUnreadChanged();
}

void InboxViewModel::persist()
{
    if (!m_cache || !m_cacheKey || m_status || !trimSpacesAndTabs(m_search).isEmpty())
        return;
    m_cache->save(conversations().mid(0, pageSize), *m_cacheKey);
}

void InboxViewModel::setIsLoading(bool value)
{
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void InboxViewModel::setIsLoadingMore(bool value)
{
    if (m_isLoadingMore == value)
        return;
    m_isLoadingMore = value;
    Q_EMIT isLoadingMoreChanged();
}

void InboxViewModel::setHasMore(bool value)
{
    if (m_hasMore == value)
        return;
    m_hasMore = value;
    Q_EMIT hasMoreChanged();
}

void InboxViewModel::setErrorMessage(std::optional<QString> text)
{
    if (m_errorMessage == text)
        return;
    m_errorMessage = std::move(text);
    Q_EMIT errorMessageChanged();
}

} // namespace marovelle
