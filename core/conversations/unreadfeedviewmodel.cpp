#include "unreadfeedviewmodel.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

UnreadFeedViewModel::UnreadFeedViewModel(std::shared_ptr<ChatService> service, QObject* parent)
    : QObject(parent), m_service(std::move(service)),
      m_rows(m_items, nullptr, std::nullopt, &Conversation::unread, [this] { Q_EMIT totalMessagesChanged(); })
{
    connect(&m_load, &LoadState::busyChanged, this, &UnreadFeedViewModel::isLoadingChanged);
    connect(&m_load, &LoadState::errorChanged, this, &UnreadFeedViewModel::errorMessageChanged);
}

UnreadFeedViewModel::~UnreadFeedViewModel() = default;

QCoro::Task<> UnreadFeedViewModel::refresh()
{
    const QString where = u"UnreadFeedViewModel.refresh"_s;
    auto fetch = [service = m_service] { return service->conversations(std::nullopt, std::nullopt, 1, inboxWindow); };
    std::optional<Paged<Conversation>> page;
    if (items().isEmpty()) {
        auto refreshCall = m_load.run(where, fetch);
        page = co_await std::move(refreshCall);
    } else {
        // A feed already on screen stays as it is: the failure is reported, not shown.
        auto refreshCall = m_load.run(where, [where, fetch] { return reported(where, fetch); }, LoadState::Busy::Quiet);
        const std::optional<std::optional<Paged<Conversation>>> fetched = co_await std::move(refreshCall);
        if (fetched)
            page = *fetched;
    }
    if (!page)
        co_return;
    m_rows.setRows(unreadSorted(page->data));
    m_load.clearError();
}

void UnreadFeedViewModel::startRefresh()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await refresh(); });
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

} // namespace marovelle
