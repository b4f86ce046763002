#include "unreadfeedviewmodel.h"

#include "foundation/errorreporting.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

UnreadFeedViewModel::UnreadFeedViewModel(std::shared_ptr<ChatService> service, QObject* parent)
    : QObject(parent), m_service(std::move(service))
{
}

UnreadFeedViewModel::~UnreadFeedViewModel() = default;

QCoro::Task<> UnreadFeedViewModel::refresh()
{
    QPointer<UnreadFeedViewModel> self(this);
    auto service = m_service;
    setIsLoading(items().isEmpty());
    try {
        const Paged<Conversation> page = co_await service->conversations(std::nullopt, std::nullopt, 1, inboxWindow);
        if (!self)
            co_return;
        const QList<Conversation> sorted = unreadSorted(page.data);
        m_items.setRows(sorted);
        qint64 total = 0;
        for (const Conversation& c : sorted)
            total += c.unread();
        setTotalMessages(int(total));
        setErrorMessage(std::nullopt);
    } catch (const CancelledError&) {
    } catch (const std::exception& e) {
        ErrorReporting::report(e, u"UnreadFeedViewModel.refresh"_s);
        if (self && items().isEmpty())
            setErrorMessage(describeException(e));
    }
    if (self)
        setIsLoading(false);
}

void UnreadFeedViewModel::beginRefresh()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await refresh(); });
}

QList<Conversation> UnreadFeedViewModel::unreadSorted(const QList<Conversation>& conversations)
{
    QList<Conversation> unread;
    std::copy_if(conversations.cbegin(), conversations.cend(), std::back_inserter(unread),
                 [](const Conversation& c) { return c.unread() >= 1; });
    std::stable_sort(unread.begin(), unread.end(), [](const Conversation& a, const Conversation& b) {
        if (!b.lastMessageAt)
            return bool(a.lastMessageAt);
        return a.lastMessageAt && *a.lastMessageAt > *b.lastMessageAt;
    });
    return unread;
}

void UnreadFeedViewModel::setTotalMessages(int value)
{
    if (m_totalMessages == value)
        return;
    m_totalMessages = value;
    Q_EMIT totalMessagesChanged();
}

void UnreadFeedViewModel::setIsLoading(bool value)
{
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void UnreadFeedViewModel::setErrorMessage(std::optional<QString> text)
{
    if (m_errorMessage == text)
        return;
    m_errorMessage = std::move(text);
    Q_EMIT errorMessageChanged();
}

} // namespace marovelle
