#include "internalchatlistviewmodel.h"

using namespace Qt::StringLiterals;

namespace marovelle {

InternalChatListViewModel::InternalChatListViewModel(std::shared_ptr<InternalChatService> service,
                                                     ListCache* cache, std::optional<QString> cacheKey,
                                                     QObject* parent)
    : QObject(parent), m_service(std::move(service)),
      // Muted chats stay out of the badge.
      m_rows(m_chats, cache, std::move(cacheKey),
             [](const InternalChatSummary& row) { return row.isMuted() ? 0 : row.unread(); },
             [this] { Q_EMIT unreadTotalChanged(); })
{
    connect(&m_load, &LoadState::busyChanged, this, &InternalChatListViewModel::isLoadingChanged);
    connect(&m_load, &LoadState::errorChanged, this, &InternalChatListViewModel::errorMessageChanged);
}

InternalChatListViewModel::~InternalChatListViewModel() = default;

QCoro::Task<> InternalChatListViewModel::reload()
{
    auto reloadCall =
        m_load.run(u"InternalChatListViewModel.reload"_s, [service = m_service] { return service->internalChats(); },
                   chats().isEmpty() ? LoadState::Busy::Shown : LoadState::Busy::Quiet);
    const std::optional<QList<InternalChatSummary>> rows = co_await std::move(reloadCall);
    if (!rows)
        co_return;
    m_rows.setRows(*rows);
    // Written on every success, also when nothing changed: the file's age says when the list was fetched.
    m_rows.save(*rows);
    m_load.clearError();
}

InternalChatSummary InternalChatListViewModel::summary(const InternalChatDetail& detail)
{
    InternalChatSummary row;
    row.id = detail.id;
    row.type = detail.type;
    row.name = detail.name;
    row.myRole = detail.myRole;
    row.muted = detail.muted;
    if (detail.directUser) {
        row.photoUrl = detail.directUser->photoUrl;
        row.directUserId = detail.directUser->userId;
    }
    row.memberCount = int(detail.members.size());
    row.unreadCount = 0;
    return row;
}

QCoro::Task<InternalChatSummary> InternalChatListViewModel::createGroup(QString name, QList<QString> memberIds)
{
    QCoro::Task<InternalChatDetail> createCall = m_load.guarded([service = m_service, name = std::move(name), memberIds = std::move(memberIds)] {
        return service->createGroup(name, memberIds);
    });
    InternalChatDetail detail = co_await std::move(createCall);
    co_return co_await rowFor(std::move(detail));
}

QCoro::Task<InternalChatSummary> InternalChatListViewModel::openDirect(QString userId)
{
    QCoro::Task<InternalChatDetail> openCall =
        m_load.guarded([service = m_service, userId = std::move(userId)] { return service->openDirectChat(userId); });
    InternalChatDetail detail = co_await std::move(openCall);
    co_return co_await rowFor(std::move(detail));
}

QCoro::Task<InternalChatSummary> InternalChatListViewModel::rowFor(InternalChatDetail detail)
{
    co_await reload();
    co_return find(detail.id).value_or(summary(detail));
}

void InternalChatListViewModel::startReload()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await reload(); });
}

} // namespace marovelle
