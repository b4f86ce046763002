#include "internalchatlistviewmodel.h"

#include "foundation/errorreporting.h"
#include "foundation/listcache.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace marovelle {

InternalChatListViewModel::InternalChatListViewModel(std::shared_ptr<InternalChatService> service,
                                                     ListCache* cache, std::optional<QString> cacheKey,
                                                     QObject* parent)
    : QObject(parent), m_service(std::move(service)), m_cache(cache), m_cacheKey(std::move(cacheKey)),
      m_launch(processWorkLauncher())
{
    if (m_cache && m_cacheKey) {
        if (auto cached = m_cache->load<QList<InternalChatSummary>>(*m_cacheKey))
            setRows(*cached);
    }
}

InternalChatListViewModel::~InternalChatListViewModel() = default;

QCoro::Task<> InternalChatListViewModel::reload()
{
    QPointer<InternalChatListViewModel> self(this);
    auto service = m_service;
    setIsLoading(chats().isEmpty());
    try {
        const QList<InternalChatSummary> rows = co_await service->internalChats();
        if (!self)
            co_return;
        setRows(rows);
        // Written on every success, also when nothing changed: the file's age says when the list was fetched.
        if (m_cache && m_cacheKey)
            m_cache->save(rows, *m_cacheKey);
        setErrorMessage(std::nullopt);
    } catch (const CancelledError&) {
    } catch (const std::exception& e) {
        ErrorReporting::report(e, u"InternalChatListViewModel.reload"_s);
        if (self)
            setErrorMessage(describeException(e));
    }
    if (self)
        setIsLoading(false);
}

void InternalChatListViewModel::apply(const std::function<void(InternalChatSummary&)>& change, const QString& chatId)
{
    const QList<InternalChatSummary>& rows = chats();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].id != chatId)
            continue;
        InternalChatSummary edited = rows[i];
        change(edited);
        if (edited == rows[i])
            return;
        QList<InternalChatSummary> next = rows;
        next[i] = std::move(edited);
        setRows(next);
        return;
    }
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
    QPointer<InternalChatListViewModel> self(this);
    auto service = m_service;
    InternalChatDetail detail = co_await service->createGroup(std::move(name), std::move(memberIds));
    if (!self)
        co_return summary(detail); // the list went away meanwhile: nothing to reload
    co_return co_await rowFor(std::move(detail));
}

QCoro::Task<InternalChatSummary> InternalChatListViewModel::openDirect(QString userId)
{
    QPointer<InternalChatListViewModel> self(this);
    auto service = m_service;
    InternalChatDetail detail = co_await service->openDirectChat(std::move(userId));
    if (!self)
        co_return summary(detail); // the list went away meanwhile: nothing to reload
    co_return co_await rowFor(std::move(detail));
}

QCoro::Task<InternalChatSummary> InternalChatListViewModel::rowFor(InternalChatDetail detail)
{
    QPointer<InternalChatListViewModel> self(this);
    co_await reload();
    if (self) {
        for (const InternalChatSummary& row : chats()) {
            if (row.id == detail.id)
                co_return InternalChatSummary(row);
        }
    }
    co_return summary(detail);
}

void InternalChatListViewModel::beginReload()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await reload(); });
}

void InternalChatListViewModel::launchRequest(
    std::function<QCoro::Task<InternalChatSummary>(InternalChatListViewModel*)> request)
{
    QPointer<InternalChatListViewModel> self(this);
    m_launch([self, request]() -> QCoro::Task<> {
        if (!self)
            co_return;
        try {
            const InternalChatSummary row = co_await request(self.data());
            if (self)
                Q_EMIT self->chatReady(row.id);
        } catch (const CancelledError&) {
        } catch (const std::exception& e) {
            if (self)
                Q_EMIT self->failed(describeException(e));
        }
    });
}

void InternalChatListViewModel::beginCreateGroup(const QString& name, const QStringList& memberIds)
{
    launchRequest([name, memberIds](InternalChatListViewModel* model) { return model->createGroup(name, memberIds); });
}

void InternalChatListViewModel::beginOpenDirect(const QString& userId)
{
    launchRequest([userId](InternalChatListViewModel* model) { return model->openDirect(userId); });
}

void InternalChatListViewModel::clearUnread(const QString& chatId)
{
    apply([](InternalChatSummary& row) { row.unreadCount = 0; }, chatId);
}

void InternalChatListViewModel::setRows(const QList<InternalChatSummary>& rows)
{
    m_chats.setRows(rows);
    int total = 0;
    for (const InternalChatSummary& row : rows) {
        if (!row.isMuted())
            total += row.unread();
    }
    if (total != m_unreadTotal) {
        m_unreadTotal = total;
        Q_EMIT unreadTotalChanged();
    }
}

void InternalChatListViewModel::setIsLoading(bool value)
{
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void InternalChatListViewModel::setErrorMessage(std::optional<QString> text)
{
    if (m_errorMessage == text)
        return;
    m_errorMessage = std::move(text);
    Q_EMIT errorMessageChanged();
}

} // namespace marovelle
