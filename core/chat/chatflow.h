#pragma once

#include "chatmerge.h"
#include "chatmodelbase.h"
#include "chatpage.h"
#include "ownchanges.h"
#include "foundation/cancellation.h"

#include <QScopeGuard>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace marovelle {

// The record-typed half of a chat's view model: the shown messages (oldest first, the chat's local ones
// last), the first load, the refresh merging the newest page, older pages put in front and the message
// being replied to. It sets the shared state of its ChatModelBase and runs every wait through its work
// state, so its coroutines end once the model is gone.
//
// `Chat` (the chat's traits, held by value) supplies:
//  - types Message (a record with an `id` and a `createdAt`), List (the chat's RecordListModel of messages)
//    and Page (a ChatPage of Message);
//  - listInOrder (chatmerge.h), olderFailureShown, wholeChat(page) (a newest page that is the whole chat);
//  - older(cursor, pageNumber), a task of a Page that holds what it needs (it may outlive the model): the
//    newest page is older({}, 1); and took(page), told of every page the list took;
//  - for sending: optimistic (below), sendText(text, replyToId, mentions), a task of the stored message, and
//    for an optimistic chat isLocal(message) (chatmerge.h), localText(text, repliedMessage),
//    resendable(message) (the text a failed message sends again, if any) and markFailed(message);
//  - for reactions: takesReaction(message), reactsAtOnce, type Reacted (the service's answer), react(id,
//    emoji), applyReaction(message, answer) and reacted(answer); a chat that reacts at once also
//    toggle(message, emoji) and reactionsOf(message), the answer it rolls back to;
//  - for deletion: deleteMessage(id), a task, and keepsDeleted with markDeleted(message).
template <class Chat> class ChatFlow final : public ChatFlowActions {
public:
    using Message = typename Chat::Message;
    using Page = typename Chat::Page;

    ChatFlow(ChatModelBase& model, Chat chat) : m_model(model), m_chat(std::move(chat)) { m_model.m_actions = this; }
    ChatFlow(const ChatFlow&) = delete;
    ChatFlow& operator=(const ChatFlow&) = delete;

    Chat& chat() { return m_chat; }
    typename Chat::List& list() { return m_list; }
    const QList<Message>& messages() const { return m_list.rows(); }
    QString where(const char* operation) const { return m_model.where(operation); }

    qsizetype indexOf(const QString& id) const
    {
        const QList<Message>& list = messages();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].id == id)
                return i;
        }
        return -1;
    }
    std::optional<Message> find(const QString& id) const
    {
        const qsizetype at = indexOf(id);
        return at < 0 ? std::nullopt : std::optional<Message>(messages()[at]);
    }
    // Runs `change` on the shown message with that id, when there is one.
    void edit(const QString& id, const std::function<void(Message&)>& change)
    {
        const qsizetype at = indexOf(id);
        if (at < 0)
            return;
        Message edited = messages()[at];
        change(edited);
        m_own.note(id);
        m_list.setRow(at, edited);
    }
    // One message after the shown ones (unless a refresh brought it in meanwhile), which are not compared.
    void append(const Message& message)
    {
        m_own.note(message.id);
        if (indexOf(message.id) < 0)
            m_list.setRange(messages().size(), messages().size(), {message});
    }
    // Every copy of a message, in runs from the end so that the places before stay valid.
    void remove(const QString& id)
    {
        m_own.note(id);
        for (qsizetype end = messages().size(); end > 0;) {
            if (messages()[end - 1].id != id) {
                --end;
                continue;
            }
            qsizetype first = end - 1;
            while (first > 0 && messages()[first - 1].id == id)
                --first;
            m_list.setRange(first, end, {});
            end = first;
        }
    }

    const std::optional<Message>& replyingTo() const { return m_replyingTo; }
    void setReplyingTo(std::optional<Message> message)
    {
        m_replyingTo = std::move(message);
        m_model.setReplyingToId(m_replyingTo ? m_replyingTo->id : QString());
    }

    // The newest page in place of the shown list, the chat's local messages after it (replacing them would
    // lose a failed message and what the member typed), and what the member changed while it was on its way
    // as it shows. Loading shows only over an empty list. None when it failed (shown); a cancellation ends the
    // caller.
    QCoro::Task<std::optional<Page>> load()
    {
        const OwnChanges::Read ownChanges = m_own.beginRead();
        LoadState& work = m_model.work();
        const LoadState::BusyHold busy = work.holdBusy(messages().isEmpty() ? LoadState::Busy::Shown
                                                                             : LoadState::Busy::Quiet);
        QCoro::Task<std::optional<Page>> loadCall =
            work.run(where("load"), [chat = m_chat] { return chat.older({}, 1); }, LoadState::Busy::Quiet);
        std::optional<Page> page = co_await std::move(loadCall);
        if (!page)
            co_return std::nullopt;
        const QSet<QString> own = ownChanges.changed();
        QSet<QString> ownOnPage;
        // The page itself (shared, not copied) unless the member changed some of it.
        QList<Message> loaded =
            own.isEmpty() ? page->messages : pageWithOwnChanges(page->messages, messages(), own, ownOnPage);
        for (const Message& message : messages()) {
            if (isLocal<Chat>(message) || (own.contains(message.id) && !ownOnPage.contains(message.id)))
                loaded.append(message);
        }
        m_list.setRows(loaded);
        m_olderPage = 1;
        m_model.setHasOlder(page->total ? page->messages.size() < *page->total : page->hasOlder);
        work.clearError();
        m_chat.took(*page);
        co_return page;
    }

    struct Refreshed {
        Page page;
        bool changed = false;
        QList<Message> news; // on the page and not shown before
    };
    // The newest page merged into the end of the shown list (chatmerge.h), but for what the member changed
    // while it was on its way. A background read: its failure is reported, never shown, and gives none.
    QCoro::Task<std::optional<Refreshed>> refresh()
    {
        const OwnChanges::Read ownChanges = m_own.beginRead();
        QCoro::Task<std::optional<std::optional<Page>>> refreshCall = m_model.work().run(
            where("refresh"),
            [chat = m_chat, where = where("refresh")] { return reported(where, [chat] { return chat.older({}, 1); }); },
            LoadState::Busy::Quiet);
        std::optional<std::optional<Page>> fetched = co_await std::move(refreshCall);
        if (!fetched || !*fetched)
            co_return std::nullopt;
        Refreshed result;
        result.page = std::move(**fetched);
        const Page& page = result.page;
        const MergedTail<Message> merged =
            mergeNewestPage<Chat>(messages(), page.messages, Chat::wholeChat(page), ownChanges.changed());
        // The messages in front of the merged end stay as they are and none is on the page: news is in the end.
        QSet<QString> known;
        known.reserve(messages().size() - merged.from);
        for (qsizetype i = merged.from; i < messages().size(); ++i)
            known.insert(messages()[i].id);
        for (const Message& message : merged.tail) {
            if (!known.contains(message.id))
                result.news.append(message);
        }
        result.changed = m_list.setRange(merged.from, messages().size(), merged.tail);
        m_chat.took(page);
        // A chat that started from the cache is never loaded: its refreshes are where it learns of older pages.
        // Without a count, the newest page speaks of what lies further back only when it covers the list.
        if (page.total)
            m_model.setHasOlder(storedCount() < *page.total);
        else if (page.messages.size() >= messages().size())
            m_model.setHasOlder(page.hasOlder);
        co_return result;
    }

    // The next older page in front of the shown messages, which stay as they are and are not compared; one
    // at a time. A failure keeps the place, so the next call asks for the same page.
    QCoro::Task<> loadOlder() override
    {
        if (!m_model.hasOlder() || m_model.isLoadingOlder() || messages().isEmpty())
            co_return;
        const LoadState::BusyHold older = m_model.olderPages().holdBusy();
        const QString where = this->where("loadOlder");
        const auto fetch = [chat = m_chat, cursor = messages().first().id, next = m_olderPage + 1] {
            return chat.older(cursor, next);
        };
        std::optional<Page> page;
        if constexpr (Chat::olderFailureShown) {
            QCoro::Task<std::optional<Page>> olderCall = m_model.work().run(where, fetch, LoadState::Busy::Quiet);
            page = co_await std::move(olderCall);
        } else {
            // Reported, not shown: the next scroll to the top asks again.
            QCoro::Task<std::optional<std::optional<Page>>> olderCall = m_model.work().run(
                where, [fetch, where] { return reported(where, fetch); }, LoadState::Busy::Quiet);
            std::optional<std::optional<Page>> fetched = co_await std::move(olderCall);
            if (fetched)
                page = std::move(*fetched);
        }
        if (!page)
            co_return;
        // The page's messages shown already are looked up among the page's few dozen ids, not the chat's.
        QSet<QString> onPage;
        onPage.reserve(page->messages.size());
        for (const Message& message : page->messages)
            onPage.insert(message.id);
        QSet<QString> shown;
        for (const Message& message : messages()) {
            if (onPage.contains(message.id))
                shown.insert(message.id);
        }
        QList<Message> unseen;
        unseen.reserve(page->messages.size());
        for (const Message& message : page->messages) {
            if (!shown.contains(message.id))
                unseen.append(message);
        }
        m_list.setRange(0, 0, unseen);
        ++m_olderPage;
        m_chat.took(*page);
        m_model.setHasOlder(page->total ? storedCount() < *page->total : page->hasOlder);
    }

    // Pages back (at most maxPages pages) until the message is shown; whether it is. Does not come back once
    // the model is gone.
    QCoro::Task<bool> ensureLoaded(QString id, int maxPages)
    {
        for (int pages = 0; pages < maxPages && indexOf(id) < 0 && m_model.hasOlder();) {
            if (m_model.isLoadingOlder()) {
                // The page the list asked for is on its way: it may hold the message, and is not asked twice.
                // Its end (landed, failed or cancelled with its screen) flips the flag.
                auto connection = std::make_shared<QMetaObject::Connection>();
                Suspension landed(
                    [this, connection](Suspension::Completion done) {
                        *connection = QObject::connect(&m_model, &ChatModelBase::isLoadingOlderChanged, &m_model,
                                                       [connection, done] {
                                                           QObject::disconnect(*connection);
                                                           done();
                                                       });
                    },
                    [connection] { QObject::disconnect(*connection); });
                co_await landed;
                continue;
            }
            co_await loadOlder();
            ++pages;
        }
        co_return indexOf(id) >= 0;
    }

    // --- Sending ---------------------------------------------------------------------------------------------
    // The typed text (trimmed; a blank sends nothing) as an answer to the message replied to; whether the
    // service stored it. An optimistic chat shows it at once as a local message and closes the reply bar at
    // once; a confirmed one shows nothing before the service answers, sends one thing at a time and closes
    // the bar only once the message is stored.
    QCoro::Task<bool> sendText(QString text, QList<QString> mentions = {})
    {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            co_return false;
        const std::optional<Message> replied = m_replyingTo;
        const std::optional<QString> replyTo = replied ? std::optional(replied->id) : std::nullopt;
        std::optional<Message> local;
        if constexpr (Chat::optimistic) {
            setReplyingTo(std::nullopt);
            local = m_chat.localText(trimmed, replied);
        }
        // Named arguments only: GCC 12 destroys temporaries built inside a co_await expression twice.
        QCoro::Task<bool> delivery = deliver(where("send"), std::move(local), false,
                                             [chat = m_chat, trimmed, replyTo, mentions = std::move(mentions)] {
                                                 return chat.sendText(trimmed, replyTo, mentions);
                                             });
        const bool stored = co_await std::move(delivery);
        if (!Chat::optimistic && stored)
            setReplyingTo(std::nullopt);
        co_return stored;
    }

    // A failed message's text again, as a new local message at the end (an optimistic chat's).
    QCoro::Task<bool> resend(Message failed)
    {
        const std::optional<QString> text = Chat::resendable(failed);
        if (!text)
            co_return false;
        remove(failed.id);
        QCoro::Task<bool> delivery = deliver(where("send"), m_chat.localText(*text, std::nullopt), false,
                                             [chat = m_chat, text = *text] { return chat.sendText(text, {}, {}); });
        co_return co_await std::move(delivery);
    }

    // Runs `send` (a task of the stored message) as one send of the composer's; whether it stored the message.
    // `local`, an optimistic chat's, shows meanwhile and makes way for the stored copy, or ends failed. A
    // confirmed chat refuses a send while one runs and shows the stored message only. With `uploads`, the
    // upload's share shows (from 0) until the send ends.
    template <class Send>
    QCoro::Task<bool> deliver(QString where, std::optional<Message> local, bool uploads, Send send)
    {
        if constexpr (!Chat::optimistic) {
            if (m_model.isSending())
                co_return false;
        }
        const QString localId = local ? local->id : QString();
        if (local)
            append(*local);
        SendProgress* progress = m_model.sending();
        const LoadState::BusyHold sending = progress->holdSending();
        if (uploads)
            progress->startUpload();
        // However the send ends (a cancellation included), the upload's share goes, and a local message that
        // was not stored ends failed, so that the member can send it again.
        std::optional<QString> unsent = local ? std::optional(localId) : std::nullopt;
        const auto ended = qScopeGuard(whileAlive(&m_model, [this, &unsent, progress, uploads] {
            if (unsent)
                failLocal(*unsent);
            if (uploads)
                progress->endUpload();
        }));
        QCoro::Task<std::optional<Message>> sendCall =
            m_model.work().run(std::move(where), std::move(send), LoadState::Busy::Quiet);
        const std::optional<Message> stored = co_await std::move(sendCall);
        if (!stored)
            co_return false;
        unsent.reset();
        if constexpr (Chat::optimistic) {
            if (local) {
                replaceLocal(localId, *stored);
                co_return true;
            }
        }
        append(*stored);
        co_return true;
    }

    // --- Reactions and deletion ------------------------------------------------------------------------------
    // The member's reaction. A chat that reacts at once shows it toggled before the service answers and rolls
    // back when that fails; otherwise what the service answers is what shows. The answer lands on the message
    // found by id again: the list may have changed meanwhile.
    QCoro::Task<> react(Message message, QString emoji)
    {
        if (!Chat::takesReaction(message))
            co_return;
        const QString id = message.id;
        std::optional<typename Chat::Reacted> rollback;
        if constexpr (Chat::reactsAtOnce) {
            const qsizetype at = indexOf(id);
            if (at < 0)
                co_return;
            Message shown = messages()[at];
            rollback = Chat::reactionsOf(shown);
            Chat::toggle(shown, emoji);
            m_own.note(id);
            m_list.setRow(at, shown);
        }
        // Without the service's answer (a failure, or a cancellation while the model stays) a reaction shown at
        // once rolls back.
        auto rollBack = qScopeGuard(whileAlive(&m_model, [this, id, rollback] {
            if (rollback)
                edit(id, [&rollback](Message& m) { Chat::applyReaction(m, *rollback); });
        }));
        QCoro::Task<std::optional<typename Chat::Reacted>> reactCall =
            m_model.run("react", [chat = m_chat, id, emoji] { return chat.react(id, emoji); });
        const std::optional<typename Chat::Reacted> answer = co_await std::move(reactCall);
        if (!answer)
            co_return;
        rollBack.dismiss();
        edit(id, [&answer](Message& m) { Chat::applyReaction(m, *answer); });
        m_chat.reacted(*answer);
    }

    // Deletes a message: one never stored goes without asking; a stored one once the service confirmed, removed
    // or, in a chat that keeps deleted messages, marked so in its place.
    QCoro::Task<> deleteMessage(Message message)
    {
        const QString id = message.id;
        if (isLocal<Chat>(message)) {
            remove(id);
            co_return;
        }
        QCoro::Task<bool> deleteCall =
            m_model.run("deleteMessage", [chat = m_chat, id] { return chat.deleteMessage(id); });
        if (!co_await std::move(deleteCall))
            co_return;
        if constexpr (Chat::keepsDeleted)
            edit(id, Chat::markDeleted);
        else
            remove(id);
    }

    // --- The screen's entry points (ChatModelBase): the message looked up by id, the work run by the launcher.
    void beginReact(const QString& messageId, const QString& emoji) override
    {
        if (std::optional<Message> message = find(messageId))
            m_model.launch([this, message = *message, emoji] { return react(message, emoji); });
    }
    void beginDelete(const QString& messageId) override
    {
        if (std::optional<Message> message = find(messageId))
            m_model.launch([this, message = *message] { return deleteMessage(message); });
    }
    void replyTo(const QString& messageId) override { setReplyingTo(find(messageId)); }
    void cancelReply() override { setReplyingTo(std::nullopt); }

private:
    void failLocal(const QString& localId)
    {
        if constexpr (Chat::optimistic)
            edit(localId, Chat::markFailed);
    }

    // The stored copy in the place of the local message; none when a refresh brought it in already. A local
    // message gone meanwhile (deleted, or a load replaced the list) stays gone: the next refresh brings it.
    void replaceLocal(const QString& localId, const Message& stored)
    {
        const qsizetype at = indexOf(localId);
        if (at < 0)
            return;
        m_own.note(stored.id);
        m_list.setRange(at, at + 1, indexOf(stored.id) >= 0 ? QList<Message>{} : QList<Message>{stored});
    }

    // Only what the service stored counts against its total: a failed local message would otherwise end
    // paging one page early.
    qsizetype storedCount() const
    {
        return std::count_if(messages().cbegin(), messages().cend(), [](const Message& m) { return !isLocal<Chat>(m); });
    }

    ChatModelBase& m_model;
    Chat m_chat;
    typename Chat::List m_list;
    std::optional<Message> m_replyingTo;
    int m_olderPage = 1;
    OwnChanges m_own;
};

} // namespace marovelle
