// The open chat's state, its derived values and its reading operations: the first load, the refresh with
// its merge, paging back and finding a quoted message.

#include "internalchatviewmodel.h"

#include "foundation/taskgroup.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

InternalChatViewModel::InternalChatViewModel(InternalChatSummary chat, std::shared_ptr<InternalChatService> service,
                                             QString myId, QObject* parent)
    : QObject(parent), m_summary(std::move(chat)), m_service(std::move(service)), m_myId(std::move(myId)),
      m_launch(processWorkLauncher())
{
    connect(&m_load, &LoadState::busyChanged, this, &InternalChatViewModel::isLoadingChanged);
    connect(&m_load, &LoadState::errorChanged, this, &InternalChatViewModel::errorMessageChanged);
    connect(&m_sending, &SendProgress::isSendingChanged, this, &InternalChatViewModel::isSendingChanged);
    connect(&m_sending, &SendProgress::uploadProgressChanged, this, &InternalChatViewModel::uploadProgressChanged);
}

InternalChatViewModel::~InternalChatViewModel() = default;

QString InternalChatViewModel::title() const
{
    if (m_detail && m_detail->name)
        return *m_detail->name;
    return m_summary.displayName();
}

QVariantList InternalChatViewModel::memberList() const
{
    QVariantList members;
    if (!m_detail)
        return members;
    for (const InternalChatMember& m : m_detail->members)
        members.append(QVariant::fromValue(m));
    return members;
}

bool InternalChatViewModel::isGroup() const
{
    return m_detail ? m_detail->isGroup() : m_summary.isGroup();
}

bool InternalChatViewModel::isAdmin() const
{
    // A loaded detail decides alone: without a role there, the member is no admin.
    return m_detail ? m_detail->isAdmin() : m_summary.myRole == u"admin";
}

bool InternalChatViewModel::isMuted() const
{
    if (m_detail && m_detail->muted)
        return *m_detail->muted;
    return m_summary.isMuted();
}

QString InternalChatViewModel::name(const QString& userId) const
{
    return name(userId.isEmpty() ? std::nullopt : std::optional<QString>(userId));
}

QString InternalChatViewModel::name(const std::optional<QString>& userId) const
{
    if (!userId)
        return {};
    if (*userId == m_myId)
        return u"Bạn"_s;
    if (const auto user = m_users.constFind(*userId); user != m_users.cend())
        return user->name;
    if (m_detail) {
        for (const InternalChatMember& member : m_detail->members) {
            if (member.userId == *userId)
                return member.name;
        }
    }
    return u"Người dùng đã xóa"_s;
}

std::optional<QString> InternalChatViewModel::photo(const std::optional<QString>& userId) const
{
    if (!userId)
        return std::nullopt;
    if (const auto user = m_users.constFind(*userId); user != m_users.cend() && user->photoUrl)
        return user->photoUrl;
    if (m_detail) {
        for (const InternalChatMember& member : m_detail->members) {
            if (member.userId == *userId)
                return member.photoUrl;
        }
    }
    return std::nullopt;
}

QCoro::Task<> InternalChatViewModel::load()
{
    auto service = m_service;
    const QString chatId = m_summary.id;
    const QString where = u"InternalChatViewModel.load"_s;
    const LoadState::BusyHold busy = m_load.holdBusy(messages().isEmpty() ? LoadState::Busy::Shown : LoadState::Busy::Quiet);

    // The detail comes alongside the page and is always awaited, whatever the page does.
    auto fetched = std::make_shared<std::optional<InternalChatDetail>>();
    TaskGroup detailFetch(TaskGroup::Policy::WaitForAll);
    detailFetch.add([service, chatId, fetched]() -> QCoro::Task<> {
        // No detail this time: an earlier one stays.
        auto detailCall = optionally([service, chatId] { return service->internalChatDetail(chatId); });
        *fetched = co_await std::move(detailCall);
    });

    auto pageCall = m_load.run(
        where, [service, chatId] { return service->internalMessages(chatId, std::nullopt); }, LoadState::Busy::Quiet);
    if (const std::optional<InternalMessagesPage> page = co_await std::move(pageCall)) {
        setMessages(page->messages);
        mergeUsers(page->users);
        setHasMore(page->hasMore);
        m_load.clearError();
    }
    auto detailWait = m_load.run(where, [&detailFetch] { return detailFetch.wait(); }, LoadState::Busy::Quiet);
    const bool heard = co_await std::move(detailWait);
    // A cancelled load (its page or its detail) stops here.
    if (!heard)
        co_return;
    CancelScope::throwIfCancelled();
    if (*fetched)
        setDetail(*fetched);
    // A read mark that did not arrive is sent again by the next load or news.
    auto markCall = m_load.run(
        where, [service, chatId] { return optionally([service, chatId] { return service->markInternalChatRead(chatId); }); },
        LoadState::Busy::Quiet);
    co_await std::move(markCall);
}

QCoro::Task<> InternalChatViewModel::markRead()
{
    auto markCall = optionally(
        [service = m_service, chatId = m_summary.id] { return service->markInternalChatRead(chatId); });
    co_await std::move(markCall);
}

QCoro::Task<> InternalChatViewModel::refresh()
{
    auto service = m_service;
    const QString chatId = m_summary.id;
    const QString where = u"InternalChatViewModel.refresh"_s;
    // A background refresh: its failure is reported, never shown.
    auto refreshCall = m_load.run(
        where,
        [service, chatId, where] {
            return reported(where, [service, chatId] { return service->internalMessages(chatId, std::nullopt); });
        },
        LoadState::Busy::Quiet);
    const std::optional<std::optional<InternalMessagesPage>> fetched = co_await std::move(refreshCall);
    if (!fetched || !*fetched)
        co_return;
    const InternalMessagesPage& page = **fetched;
    const MergedTail merged = mergeTail(messages(), page.messages);
    mergeUsers(page.users);
    // The messages in front of the merged end stay as they are, and none of them is on the page: news can only
    // be in the end.
    QSet<QString> known;
    known.reserve(messages().size() - merged.from);
    for (qsizetype i = merged.from; i < messages().size(); ++i)
        known.insert(messages()[i].id);
    const bool newsFromOthers = std::any_of(merged.tail.cbegin(), merged.tail.cend(), [&](const InternalMessage& m) {
        return !known.contains(m.id) && m.senderId != m_myId && !m.isSystem();
    });
    if (m_messages.setRange(merged.from, messages().size(), merged.tail)) {
        if (newsFromOthers) {
            auto markCall = m_load.run(
                where,
                [service, chatId] {
                    return optionally([service, chatId] { return service->markInternalChatRead(chatId); });
                },
                LoadState::Busy::Quiet);
            co_await std::move(markCall);
        }
        // A system message (someone joined, left, was renamed) may mean the members or the name changed.
        const bool hasSystem = std::any_of(page.messages.cbegin(), page.messages.cend(),
                                           [](const InternalMessage& m) { return m.isSystem(); });
        if (hasSystem) {
            auto detailCall = m_load.run(
                where,
                [service, chatId] {
                    return optionally([service, chatId] { return service->internalChatDetail(chatId); });
                },
                LoadState::Busy::Quiet);
            const std::optional<std::optional<InternalChatDetail>> detail = co_await std::move(detailCall);
            if (detail && *detail)
                setDetail(std::move(**detail));
        }
    }
    // With older pages loaded beyond the newest one, the newest page says nothing about what lies further back.
    if (page.messages.size() >= messages().size())
        setHasMore(page.hasMore);
}

QList<InternalMessage> InternalChatViewModel::merge(const QList<InternalMessage>& existing,
                                                    const QList<InternalMessage>& fresh)
{
    MergedTail merged = mergeTail(existing, fresh);
    return existing.first(merged.from) + merged.tail;
}

InternalChatViewModel::MergedTail InternalChatViewModel::mergeTail(const QList<InternalMessage>& existing,
                                                                   const QList<InternalMessage>& fresh)
{
    MergedTail merged;
    merged.from = existing.size();
    if (fresh.isEmpty())
        return merged;
    const QDateTime cutOff = fresh.first().createdAt;
    QSet<QString> freshIds;
    freshIds.reserve(fresh.size());
    for (const InternalMessage& m : fresh)
        freshIds.insert(m.id);
    const auto stays = [&](const InternalMessage& m) { return m.createdAt < cutOff && !freshIds.contains(m.id); };
    // What is older than the page and not on it stays where it is; everything from the first message that does
    // not is made again. A scan without a copy or a sort: the loaded list is not trusted to be in order (a sent
    // message lands at the end whatever its time), so a stale copy of a page message deep in the list still goes.
    merged.from = std::find_if_not(existing.cbegin(), existing.cend(), stays) - existing.cbegin();
    merged.tail.reserve(existing.size() - merged.from + fresh.size());
    for (qsizetype i = merged.from; i < existing.size(); ++i) {
        if (stays(existing[i]))
            merged.tail.append(existing[i]);
    }
    merged.tail.append(fresh);
    return merged;
}

QCoro::Task<> InternalChatViewModel::loadOlder()
{
    if (!m_hasMore || messages().isEmpty())
        co_return;
    const QString where = u"InternalChatViewModel.loadOlder"_s;
    // Reported, not shown: the next scroll to the top asks again.
    auto olderCall = m_load.run(
        where,
        [service = m_service, chatId = m_summary.id, cursor = messages().first().id, where] {
            return reported(where, [service, chatId, cursor] { return service->internalMessages(chatId, cursor); });
        },
        LoadState::Busy::Quiet);
    const std::optional<std::optional<InternalMessagesPage>> fetched = co_await std::move(olderCall);
    if (!fetched || !*fetched)
        co_return;
    const InternalMessagesPage& page = **fetched;
    // The page's messages that are loaded already are looked up in the page (a few dozen ids), not the chat in a
    // set of its own.
    QSet<QString> pageIds;
    pageIds.reserve(page.messages.size());
    for (const InternalMessage& m : page.messages)
        pageIds.insert(m.id);
    QSet<QString> loaded;
    for (const InternalMessage& m : messages()) {
        if (pageIds.contains(m.id))
            loaded.insert(m.id);
    }
    QList<InternalMessage> unseen;
    unseen.reserve(page.messages.size());
    for (const InternalMessage& m : page.messages) {
        if (!loaded.contains(m.id))
            unseen.append(m);
    }
    // In front of the loaded messages, which stay as they are and are not compared.
    m_messages.setRange(0, 0, unseen);
    mergeUsers(page.users);
    setHasMore(page.hasMore);
}

QCoro::Task<bool> InternalChatViewModel::ensureLoaded(QString messageId)
{
    // loadOlder() does not come back once the model is gone.
    for (int pages = 0; pages < maxPagesToFind && indexOf(messageId) < 0 && m_hasMore; ++pages)
        co_await loadOlder();
    co_return indexOf(messageId) >= 0;
}

qsizetype InternalChatViewModel::indexOf(const QString& id) const
{
    const QList<InternalMessage>& list = messages();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].id == id)
            return i;
    }
    return -1;
}

std::optional<InternalMessage> InternalChatViewModel::findMessage(const QString& id) const
{
    const qsizetype at = indexOf(id);
    return at < 0 ? std::nullopt : std::optional<InternalMessage>(messages()[at]);
}

void InternalChatViewModel::editMessage(const QString& id, const std::function<void(InternalMessage&)>& change)
{
    const qsizetype at = indexOf(id);
    if (at < 0)
        return;
    InternalMessage edited = messages()[at];
    change(edited);
    m_messages.setRow(at, edited);
}

void InternalChatViewModel::mergeUsers(const QMap<QString, ChatUser>& users)
{
    bool changed = false;
    for (auto it = users.cbegin(); it != users.cend(); ++it) {
        const auto existing = m_users.constFind(it.key());
        if (existing != m_users.cend() && *existing == it.value())
            continue;
        m_users.insert(it.key(), it.value());
        changed = true;
    }
    if (changed)
        Q_EMIT usersChanged();
}

void InternalChatViewModel::setDetail(std::optional<InternalChatDetail> detail)
{
    if (m_detail == detail)
        return;
    m_detail = std::move(detail);
    Q_EMIT detailChanged();
}

void InternalChatViewModel::setReplyTo(std::optional<InternalMessage> message)
{
    if (m_replyTo == message)
        return;
    m_replyTo = std::move(message);
    Q_EMIT replyToChanged();
}

void InternalChatViewModel::setHasMore(bool value)
{
    if (m_hasMore == value)
        return;
    m_hasMore = value;
    Q_EMIT hasMoreChanged();
}

} // namespace marovelle
