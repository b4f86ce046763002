/*
 * Turns announcements into notifications through one queue and one coroutine. setWindowActive()
 * and announce() only add or drop jobs and wake run(), which takes the jobs in order, so two looks
 * never overlap. Each look asks allowed() before it fetches, and tests the focus again before it
 * presents, because the window may have come to the front meanwhile. The internal chat looks share
 * m_seen: each replaces it with the list just read and compares that with the one before.
 */
#include "announcementnotifier.h"

#include "conversations/apichatservice.h"
#include "conversations/messagebubblerules.h"
#include "foundation/cancelledorfailed.h"
#include "foundation/cancellation.h"
#include "foundation/error.h"
#include "internalchat/apiinternalchatservice.h"
#include "internalchat/internalchatlistrules.h"
#include "push/pushcoordinator.h"
#include "push/pushrouter.h"
#include "session/session.h"
#include "shelllogging.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

AnnouncementNotifier::AnnouncementNotifier(Session& session, QString workspaceId, bool internalChat)
    : m_session(session), m_conversations(makeChatService(session)), m_internalChats(makeInternalChatService(session)),
      m_workspaceId(std::move(workspaceId)), m_internalChat(internalChat)
{
}

AnnouncementNotifier::~AnnouncementNotifier() = default;

void AnnouncementNotifier::setWindowActive(bool active)
{
    // A repeated value must do nothing: a second loss of focus would queue another baseline, and
    // messages that came in between would pass into it untold.
    if (m_windowActive == active)
        return;
    m_windowActive = active;
    if (active) {
        // What the member sees in front needs no notification: anything still waiting is dropped.
        m_queue.clear();
        // Cleared together with the queue: an id left behind here would keep that conversation
        // from being queued again.
        m_queuedConversations.clear();
        m_seen.reset();
    } else if (m_internalChat) {
        // announce() ignores everything while the window is active, so this job stands ahead of
        // the internal events that follow. If its fetch fails, the next look finds no earlier list
        // and becomes the start itself.
        enqueue({Job::Baseline, {}});
    }
}

void AnnouncementNotifier::announce(const RealtimeEvent& event)
{
    if (m_windowActive)
        return;
    if (event.name == "message:new"_L1) {
        // One look at a conversation tells of its newest message, however many came in before it was taken.
        const QString conversation = event.conversationId();
        // Three messages in one conversation before run() takes the job make one entry, not three.
        if (!conversation.isEmpty() && !m_queuedConversations.contains(conversation)) {
            m_queuedConversations.insert(conversation);
            enqueue({Job::CustomerMessage, conversation});
        }
    } else if (event.name == "internal:event"_L1 && m_internalChat) {
        // A burst of internal events needs one look at the list.
        const bool waiting = std::any_of(m_queue.cbegin(), m_queue.cend(),
                                         [](const Pending& p) { return p.job == Job::InternalChat; });
        if (!waiting)
            enqueue({Job::InternalChat, {}});
    }
}

void AnnouncementNotifier::enqueue(Pending pending)
{
    m_queue.append(std::move(pending));
    // Emptied before the call, not after: if the completion resumes run() at once, run() may store
    // a new wake-up, which a later clearing would wipe out.
    if (m_wake)
        std::exchange(m_wake, nullptr)();
}

QCoro::Task<> AnnouncementNotifier::run()
{
    for (;;) {
        // Tested again after every wake-up, since the queue may have been cleared before the
        // coroutine resumes.
        if (m_queue.isEmpty()) {
            Suspension next([this](Suspension::Completion done) { m_wake = std::move(done); },
                            [this] { m_wake = nullptr; });
            co_await next;
            continue;
        }
        const Pending pending = m_queue.takeFirst();
        // Taken out before the fetch starts. A message that arrives during the fetch may be
        // missing from its reply, so it has to be able to queue a look of its own.
        if (pending.job == Job::CustomerMessage)
            m_queuedConversations.remove(pending.conversationId);
        try {
            switch (pending.job) {
            case Job::Baseline:
                co_await internalChats(false);
                break;
            case Job::InternalChat:
                co_await internalChats(true);
                break;
            case Job::CustomerMessage:
                co_await customerMessage(pending.conversationId);
                break;
            }
        } catch (const std::exception& error) {
            // Cancellation has to leave the loop; swallowed here, it would pass for one failed
            // notification and run() would go on.
            rethrowIfCancelled();
            // A notification that cannot be made (refused, or a reply that does not decode) is left out; the
            // lists still refresh on their own, and the next announcement is looked at all the same.
            qCInfo(lcShell) << "no notification for an announcement:" << error.what();
        }
    }
}

QCoro::Task<bool> AnnouncementNotifier::allowed()
{
    PushCoordinator* push = m_session.pushRouter().coordinator();
    if (!push)
        co_return false;
    const PushAuthorization status = co_await push->authorizationStatus();
    CancelScope::throwIfCancelled();
    co_return status == PushAuthorization::Authorized || status == PushAuthorization::Provisional
        || status == PushAuthorization::Ephemeral;
}

QCoro::Task<> AnnouncementNotifier::customerMessage(QString conversationId)
{
    if (!co_await allowed())
        co_return;
    const Paged<Message> newest = co_await m_conversations->messages(conversationId, 1, 1);
    CancelScope::throwIfCancelled();
    // An empty page gives the end iterator, which the next test checks before it reads the
    // message.
    const auto latest = std::max_element(newest.data.cbegin(), newest.data.cend(),
                                         [](const Message& a, const Message& b) { return a.createdAt < b.createdAt; });
    // The shop's own replies are announced too; only the customer's words are news to the member.
    if (latest == newest.data.cend() || latest->isFromAgent())
        co_return;
    // Fetched only once there is something to tell, which saves the request for the shop's own
    // replies.
    const Conversation conversation = co_await m_conversations->conversation(conversationId);
    CancelScope::throwIfCancelled();
    if (m_windowActive)
        co_return;
    m_session.pushRouter().present(
        {conversation.displayName(), MessageBubbleRules::replyPreview(*latest),
         {{u"conversation_id"_s, conversationId}, {u"workspace_id"_s, m_workspaceId}}});
}

QCoro::Task<> AnnouncementNotifier::internalChats(bool tell)
{
    if (!co_await allowed())
        co_return;
    const QList<InternalChatSummary> chats = co_await m_internalChats->internalChats();
    CancelScope::throwIfCancelled();
    // Done before the test of tell, so that a baseline is recorded too. The exchange leaves an
    // empty map, not an empty optional, which the inserts below rely on.
    const std::optional<QHash<QString, Seen>> before = std::exchange(m_seen, QHash<QString, Seen>());
    for (const InternalChatSummary& chat : chats)
        m_seen->insert(chat.id, Seen{chat.lastMessageAt, chat.mentions()});
    // Without a list from before there is nothing to compare with: this one is the start.
    if (!tell || !before || m_windowActive)
        co_return;
    for (const InternalChatSummary& chat : chats) {
        if (chat.unread() < 1 || !chat.lastMessageAt)
            continue;
        const auto was = before->constFind(chat.id);
        // A chat missing from the earlier list counts as newer. The comparison is strict, so a
        // second look at an unchanged chat tells nothing.
        const bool newer = was == before->cend() || !was->lastMessageAt || *was->lastMessageAt < *chat.lastMessageAt;
        // The count must have risen: a muted chat with a later message is told when its mentions
        // went from 1 to 2, but not when they stayed at 1.
        const bool mentioned = chat.mentions() > (was == before->cend() ? 0 : was->mentions);
        if (!newer || (chat.isMuted() && !mentioned))
            continue;
        m_session.pushRouter().present({chat.displayName(), InternalChatListRules::preview(chat),
                                        {{u"internal_chat_id"_s, chat.id}, {u"workspace_id"_s, m_workspaceId}}});
    }
}

} // namespace marovelle
