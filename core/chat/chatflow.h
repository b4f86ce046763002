#pragma once

#include "chatmerge.h"
#include "chatmodelbase.h"
#include "chatpage.h"

#include <QSet>

#include <functional>
#include <optional>

namespace marovelle {

// The record-typed half of a chat's view model: the shown messages (oldest first, the chat's local ones
// last), the first load, the refresh merging the newest page, older pages put in front and the message
// being replied to. It sets the shared state of its ChatModelBase and runs every wait through its work
// state, so its coroutines end once the model is gone.
//
// `Chat` (the chat's traits, held by value) supplies:
//  - types Message, List (the chat's RecordListModel of messages) and Page (a ChatPage of Message);
//  - static name (the where-tag's class), idOf, timeOf, isLocal, listInOrder (chatmerge.h), olderFailureShown,
//    wholeChat(page) (a newest page that is the whole chat);
//  - newest() and older(cursor, pageNumber), tasks of a Page that hold what they need (they may outlive the
//    model), and took(page), told of every page the list took.
template <class Chat> class ChatFlow {
public:
    using Message = typename Chat::Message;
    using Page = typename Chat::Page;

    ChatFlow(ChatModelBase& model, Chat chat) : m_model(model), m_chat(std::move(chat)) {}

    Chat& chat() { return m_chat; }
    typename Chat::List& list() { return m_list; }
    const QList<Message>& messages() const { return m_list.rows(); }
    QString where(const char* operation) const { return QLatin1StringView(Chat::name) + u'.' + QLatin1StringView(operation); }

    qsizetype indexOf(const QString& id) const
    {
        const QList<Message>& list = messages();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (Chat::idOf(list[i]) == id)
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
        m_list.setRow(at, edited);
    }
    // One message after the shown ones (unless a refresh brought it in meanwhile), which are not compared.
    void append(const Message& message)
    {
        if (indexOf(Chat::idOf(message)) < 0)
            m_list.setRange(messages().size(), messages().size(), {message});
    }
    // Every copy of a message, in runs from the end so that the places before stay valid.
    void remove(const QString& id)
    {
        for (qsizetype end = messages().size(); end > 0;) {
            if (Chat::idOf(messages()[end - 1]) != id) {
                --end;
                continue;
            }
            qsizetype first = end - 1;
            while (first > 0 && Chat::idOf(messages()[first - 1]) == id)
                --first;
            m_list.setRange(first, end, {});
            end = first;
        }
    }

    const std::optional<Message>& replyingTo() const { return m_replyingTo; }
    void setReplyingTo(std::optional<Message> message)
    {
        m_replyingTo = std::move(message);
        m_model.setReplyingToId(m_replyingTo ? Chat::idOf(*m_replyingTo) : QString());
    }

    // The newest page in place of the shown list, the chat's local messages after it (replacing them would
    // lose a failed message and what the member typed). Loading shows only over an empty list. None when it
    // failed (shown) or was cancelled.
    QCoro::Task<std::optional<Page>> load()
    {
        LoadState& work = m_model.work();
        const LoadState::BusyHold busy = work.holdBusy(messages().isEmpty() ? LoadState::Busy::Shown
                                                                             : LoadState::Busy::Quiet);
        QCoro::Task<std::optional<Page>> loadCall =
            work.run(where("load"), [chat = m_chat] { return chat.newest(); }, LoadState::Busy::Quiet);
        std::optional<Page> page = co_await std::move(loadCall);
        if (!page)
            co_return std::nullopt;
        QList<Message> loaded = page->messages;
        for (const Message& message : messages()) {
            if (Chat::isLocal(message))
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
    // The newest page merged into the end of the shown list (chatmerge.h). A background read: its failure is
    // reported, never shown, and gives none.
    QCoro::Task<std::optional<Refreshed>> refresh()
    {
        QCoro::Task<std::optional<std::optional<Page>>> refreshCall = m_model.work().run(
            where("refresh"),
            [chat = m_chat, where = where("refresh")] { return reported(where, [chat] { return chat.newest(); }); },
            LoadState::Busy::Quiet);
        std::optional<std::optional<Page>> fetched = co_await std::move(refreshCall);
        if (!fetched || !*fetched)
            co_return std::nullopt;
        Refreshed result;
        result.page = std::move(**fetched);
        const Page& page = result.page;
        const MergedTail<Message> merged = mergeNewestPage<Chat>(messages(), page.messages, Chat::wholeChat(page));
        // The messages in front of the merged end stay as they are and none is on the page: news is in the end.
        QSet<QString> known;
        known.reserve(messages().size() - merged.from);
        for (qsizetype i = merged.from; i < messages().size(); ++i)
            known.insert(Chat::idOf(messages()[i]));
        for (const Message& message : merged.tail) {
            if (!known.contains(Chat::idOf(message)))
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
    QCoro::Task<> loadOlder()
    {
        if (!m_model.hasOlder() || m_model.isLoadingOlder() || messages().isEmpty())
            co_return;
        const LoadState::BusyHold older = m_model.olderPages().holdBusy();
        const QString where = this->where("loadOlder");
        const auto fetch = [chat = m_chat, cursor = Chat::idOf(messages().first()), next = m_olderPage + 1] {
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
            onPage.insert(Chat::idOf(message));
        QSet<QString> shown;
        for (const Message& message : messages()) {
            if (onPage.contains(Chat::idOf(message)))
                shown.insert(Chat::idOf(message));
        }
        QList<Message> unseen;
        unseen.reserve(page->messages.size());
        for (const Message& message : page->messages) {
            if (!shown.contains(Chat::idOf(message)))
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
        for (int pages = 0; pages < maxPages && indexOf(id) < 0 && m_model.hasOlder(); ++pages)
            co_await loadOlder();
        co_return indexOf(id) >= 0;
    }

private:
    // Only what the service stored counts against its total: a failed local message would otherwise end
    // paging one page early.
    qsizetype storedCount() const
    {
        return std::count_if(messages().cbegin(), messages().cend(), [](const Message& m) { return !Chat::isLocal(m); });
    }

    ChatModelBase& m_model;
    Chat m_chat;
    typename Chat::List m_list;
    std::optional<Message> m_replyingTo;
    int m_olderPage = 1;
};

} // namespace marovelle
