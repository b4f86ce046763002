// The open chat's state, its derived values and its reading operations: the first load, the refresh with
// its merge, paging back and finding a quoted message.

#include "internalchatviewmodel.h"

#include "foundation/taskgroup.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

InternalChatBackend::InternalChatBackend(std::shared_ptr<InternalChatService> service, QString chatId)
    : m_service(std::move(service)), m_chatId(std::move(chatId))
{
}

// The kit's empty cursor becomes no cursor for the service, which then answers with the newest
// page. The page number is ignored, since this chat pages by message.
QCoro::Task<InternalChatBackend::Page> InternalChatBackend::page(QString cursor, int) const
{
    std::optional<QString> before = cursor.isEmpty() ? std::nullopt : std::optional(std::move(cursor));
    QCoro::Task<InternalMessagesPage> fetch = m_service->internalMessages(m_chatId, std::move(before));
    InternalMessagesPage page = co_await std::move(fetch);
    // Merged before the page is handed back, so the senders can already be named when its messages
    // reach the list.
    m_users->merge(page.users);
    co_return Page{std::move(page.messages), page.hasMore, std::nullopt};
}

QCoro::Task<> InternalChatBackend::markRead() const
{
    return m_service->markInternalChatRead(m_chatId);
}

// The base is built before the members, so chat.id and service are read there while still whole;
// both are moved from only afterwards. Moving either one earlier would hand the backend an empty
// value.
InternalChatViewModel::InternalChatViewModel(InternalChatSummary chat, std::shared_ptr<InternalChatService> service,
                                             QString myId, QObject* parent)
    : ChatModel(internalChatPolicy, std::make_shared<InternalChatBackend>(service, chat.id), parent),
      m_summary(std::move(chat)), m_service(std::move(service)), m_myId(std::move(myId))
{
    // The cast holds because this constructor made the backend itself, as an InternalChatBackend.
    connect(&static_cast<const InternalChatBackend&>(*backend()).users(), &InternalChatUsers::changed, this,
            &InternalChatViewModel::usersChanged);
    // The reply bar names its author through name(), which reads both the user cards and the
    // detail's members, so a change of either announces the reply texts again.
    connect(this, &InternalChatViewModel::usersChanged, this, &InternalChatViewModel::replyTextsChanged);
    connect(this, &InternalChatViewModel::detailChanged, this, &InternalChatViewModel::replyTextsChanged);
}

InternalChatViewModel::~InternalChatViewModel()
{
    // Called here because the members of this class are still alive; the base destructor runs only
    // after they are destroyed.
    endWork();
}

// A reference to the backend's own map, which grows with each page. After an await, look a card up
// again instead of keeping an iterator.
const QMap<QString, ChatUser>& InternalChatViewModel::users() const
{
    return static_cast<const InternalChatBackend&>(*backend()).users().all();
}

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

// Unlike isAdmin(), a detail that leaves the flag out does not decide: the row's value stands, and
// a row without one counts as not muted.
bool InternalChatViewModel::isMuted() const
{
    if (m_detail && m_detail->muted)
        return *m_detail->muted;
    return m_summary.isMuted();
}

// An empty id means nobody and gives an empty name, not the text for a deleted user.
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
    if (const auto user = users().constFind(*userId); user != users().cend())
        return user->name;
    if (m_detail) {
        for (const InternalChatMember& member : m_detail->members) {
            if (member.userId == *userId)
                return member.name;
        }
    }
    return u"Người dùng đã xóa"_s;
}

// A user card without a photo does not end the search, as it would in name(): the member entry is
// tried next. The first member with that id does end it, with or without a photo.
std::optional<QString> InternalChatViewModel::photo(const std::optional<QString>& userId) const
{
    if (!userId)
        return std::nullopt;
    if (const auto user = users().constFind(*userId); user != users().cend() && user->photoUrl)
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
    // Only a load into an empty list shows as busy; a reload over messages already on screen stays
    // quiet. The hold is kept to the end of the coroutine, so it spans the detail and the read
    // mark too.
    const LoadState::BusyHold busy = work().holdBusy(messages().isEmpty() ? LoadState::Busy::Shown : LoadState::Busy::Quiet);

    // The detail comes alongside the page and is awaited whatever the page brings; a cancellation ends both.
    auto fetched = std::make_shared<std::optional<InternalChatDetail>>();
    TaskGroup detailFetch(TaskGroup::Policy::WaitForAll);
    // Captures the service, the id and the shared slot, not the model. The fetch only fills the
    // slot; the model takes the detail over further down, after the wait.
    detailFetch.add([service = m_service, chatId = chatId(), fetched]() -> QCoro::Task<> {
        // No detail this time: an earlier one stays.
        auto detailCall = optionally([service, chatId] { return service->internalChatDetail(chatId); });
        *fetched = co_await std::move(detailCall);
    });

    const std::optional<Page> page = co_await loadPage();
    auto detailWait = run("load", [&detailFetch] { return detailFetch.wait(); });
    const bool heard = co_await std::move(detailWait);
    // Without a completed wait the slot is not read and no read mark is sent.
    if (!heard)
        co_return;
    if (*fetched)
        setDetail(*fetched);
    co_await markRead();
}

// refreshPage() does the merge; this adds what follows from it, a read mark for news from others
// and a fresh detail after system messages. An unchanged page ends the refresh without another
// call.
QCoro::Task<> InternalChatViewModel::refresh()
{
    const std::optional<Refreshed> refreshed = co_await refreshPage();
    if (!refreshed || !refreshed->changed)
        co_return;
    const QList<InternalMessage>& news = refreshed->news;
    // The member's own messages and system messages need no read mark: news made up of one sent
    // text and one "joined" event sends none.
    const auto fromOthers = [this](const InternalMessage& m) { return m.senderId != m_myId && !m.isSystem(); };
    if (std::any_of(news.cbegin(), news.cend(), fromOthers))
        co_await markRead();
    // A system message (someone joined, left, was renamed) may mean the members or the name changed.
    const QList<InternalMessage>& page = refreshed->page.messages;
    // The whole page is searched, not just the news, so an older system message still on it also
    // causes a fetch when something else changed. setDetail() keeps an equal answer from
    // signalling.
    if (std::any_of(page.cbegin(), page.cend(), [](const InternalMessage& m) { return m.isSystem(); }))
        co_await fetchDetail();
}

QCoro::Task<> InternalChatViewModel::markRead()
{
    auto markCall = run("markRead", [chat = backend()] {
        return optionally([chat] { return chat->markRead(); });
    });
    co_await std::move(markCall);
}

QCoro::Task<> InternalChatViewModel::fetchDetail()
{
    auto detailCall = run("detail", [service = m_service, chatId = chatId()] {
        return optionally([service, chatId] { return service->internalChatDetail(chatId); });
    });
    // Two layers: the outer is empty when the run brought no result, the inner when the service
    // call gave no detail. Either way the shown detail stays.
    const std::optional<std::optional<InternalChatDetail>> detail = co_await std::move(detailCall);
    if (detail && *detail)
        setDetail(std::move(**detail));
}

// Adds and replaces cards but removes none, so users named only by earlier pages keep their names.
void InternalChatUsers::merge(const QMap<QString, ChatUser>& users)
{
    bool grew = false;
    for (auto it = users.cbegin(); it != users.cend(); ++it) {
        const auto existing = m_users.constFind(it.key());
        // An equal card is no change. With A and B known, a page bringing the same B and a new C
        // inserts C alone.
        if (existing != m_users.cend() && *existing == it.value())
            continue;
        m_users.insert(it.key(), it.value());
        grew = true;
    }
    // One signal after the loop, however many cards changed, because each one makes the names and
    // reply texts be read again.
    if (grew)
        Q_EMIT changed();
}

void InternalChatViewModel::setDetail(std::optional<InternalChatDetail> detail)
{
    // The title, roles, mute flag and member list all hang on detailChanged, so an equal detail
    // must not make them all update.
    if (m_detail == detail)
        return;
    // Stored before the signal, so that the slots it calls already read the new detail.
    m_detail = std::move(detail);
    Q_EMIT detailChanged();
}

} // namespace marovelle
