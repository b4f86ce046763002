#pragma once

#include "chatmerge.h"
#include "chatpage.h"
#include "ownchanges.h"
#include "sendprogress.h"
#include "api/apitypes.h"
#include "foundation/cancellation.h"
#include "foundation/loadstate.h"
#include "foundation/worklauncher.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QScopeGuard>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace marovelle {

// The ways the two chats differ, one value per chat; the table below is all of it.
struct ChatPolicy {
    // A send shows at once as a local message (and closes the reply bar at once) that the stored copy replaces
    // or that ends failed, to be sent again from its bubble. Otherwise nothing shows before the service stored
    // the message, one send runs at a time and the reply bar closes once the message is stored.
    bool optimistic;
    // A reaction shows toggled at once and rolls back when the service refuses it; otherwise what the service
    // answers is what shows.
    bool reactsAtOnce;
    // A deleted message stays in its place marked deleted; otherwise it goes.
    bool keepsDeleted;
    // An older page's failure shows; otherwise it is only reported and the next scroll to the top asks again.
    bool olderFailureShown;
    // The shown list is in time order, local messages last; otherwise a sent message lands at the end
    // whatever its time (chatmerge.h).
    bool listInOrder;
    // A text the service did not take comes back into the draft (with what it mentioned); otherwise the draft
    // is gone for good and the failed message is sent again from the list.
    bool givesBackFailedText;
    // The photos of one pick that go (as one message).
    int photosPerPick;
};

//                                          optimistic reactsAtOnce keepsDeleted olderFailureShown listInOrder givesBackFailedText photosPerPick
inline constexpr ChatPolicy customerChatPolicy{true,      true,        false,       true,             true,       false,              1};
inline constexpr ChatPolicy internalChatPolicy{false,     false,       true,        false,            false,      true,               10};

// What a chat's model asks of its chat: the calls to its service and what its records are. A backend knows
// its service and ids (and cache), never the model: each call holds what it needs, as it may end after the
// model is gone.
template <class M> class ChatBackend {
public:
    using Page = ChatPage<M>;
    using Reactions = decltype(M::reactions);

    virtual ~ChatBackend() = default;

    // The page before `cursor` (the oldest shown message's id) as the chat's page `number`, oldest first; the
    // newest page is page({}, 1).
    virtual QCoro::Task<Page> page(QString cursor, int number) const = 0;
    virtual QCoro::Task<M> sendText(QString text, std::optional<QString> replyTo, QList<QString> mentions) const = 0;
    // The message's reactions as the service answers the member's.
    virtual QCoro::Task<Reactions> react(QString messageId, QString emoji) const = 0;
    virtual QCoro::Task<> deleteMessage(QString messageId) const = 0;
    virtual QCoro::Task<> markRead() const = 0;

    // A newest page that holds the whole chat: nothing else of the service's stays beside it.
    virtual bool wholeChat(const Page&) const { return false; }
    // A message made here that the service has not stored yet (only an optimistic chat has such).
    virtual bool isLocal(const M&) const { return false; }
    // The local message a typed text shows as, answering `replied` (an optimistic chat's).
    virtual M localText(const QString&, const std::optional<M>&) const { return M{}; }
    virtual void markFailed(M&) const {}
    // The text a failed message sends again, if any.
    virtual std::optional<QString> resendable(const M&) const { return std::nullopt; }
    virtual bool takesReaction(const M&) const = 0;
    // The member's reaction as it shows at once (a chat that reacts at once).
    virtual void toggleReaction(M&, const QString&) const {}
    // The message as it shows once deleted (a chat that keeps deleted messages).
    virtual void markDeleted(M&) const {}
    // The shown messages after a change worth keeping (a chat with a cache keeps its newest page).
    virtual void keep(const QList<M>&) const {}
};

// What the screen binds to in both chats: the messages, loading, older pages, sends in flight with the
// upload's share, the failure text and the message being replied to (the record-typed work is ChatModel
// below).
//
// Reads (load, refresh, loadOlder) belong to the screen and end with the model; what the user started runs
// through the launcher to its end even after the screen closed, its result landing only while the model
// exists. Every failure the member must see lands in errorMessage.
class ChatModelBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLoadingOlder READ isLoadingOlder NOTIFY isLoadingOlderChanged)
    Q_PROPERTY(bool hasOlder READ hasOlder NOTIFY hasOlderChanged)
    // The composer's sends in flight and the upload's share.
    Q_PROPERTY(marovelle::SendProgress* sending READ sending CONSTANT)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(QString replyingToId READ replyingToId NOTIFY replyingToChanged)

public:
    ChatModelBase(const ChatPolicy& policy, QObject* parent);
    ~ChatModelBase() override;

    const ChatPolicy& policy() const { return m_policy; }
    // Where user-started work runs: processWorkLauncher() unless set.
    void setLauncher(WorkLauncher launcher) { m_launch = std::move(launcher); }
    const WorkLauncher& launcher() const { return m_launch; }
    // Runs what the user started through the launcher: `start` gives its task.
    template <class Start> void launch(Start start)
    {
        m_launch([start = std::move(start)]() -> QCoro::Task<> { co_await start(); });
    }

    bool isLoading() const { return m_load && m_load->isBusy(); }
    bool isLoadingOlder() const { return m_older.isBusy(); }
    // Whether the service holds messages older than the ones shown.
    bool hasOlder() const { return m_hasOlder; }
    SendProgress* sending() { return &m_sending; }
    const std::optional<QString>& errorMessage() const;
    QString errorText() const { return errorMessage().value_or(QString()); }
    bool hasError() const { return errorMessage().has_value(); }
    void setErrorMessage(std::optional<QString> text) { m_load->setError(std::move(text)); }
    // What an upload reports its share through: each report, from any thread, hops to the GUI thread and
    // lands only while the model exists and an upload shows; the share never moves back.
    ProgressHandler uploadReporter();
    const QString& replyingToId() const { return m_replyingToId; }

    // Every operation runs through here (foundation/loadstate.h); older pages hold their own busy flag.
    LoadState& work() { return *m_load; }
    // "<the chat model's class>.<operation>": where a failure is reported.
    QString where(const char* operation) const;
    // One of the chat's own operations, without a spinner: its failure shown and reported under where().
    template <class Op> auto run(const char* operation, Op&& op)
    {
        return m_load->run(where(operation), std::forward<Op>(op), LoadState::Busy::Quiet);
    }

    // The shown messages as an item model, and the newest one's id (empty while none shows).
    virtual QAbstractItemModel* messageList() = 0;
    virtual QString newestMessageId() const = 0;
    virtual bool isEmpty() const = 0;
    virtual QCoro::Task<> load() = 0;
    virtual QCoro::Task<> refresh() = 0;
    virtual QCoro::Task<> loadOlder() = 0;
    // The typed text (trimmed; a blank sends nothing) as an answer to the message replied to, with the
    // colleagues it mentions; whether the service stored it.
    virtual QCoro::Task<bool> sendText(QString text, QList<QString> mentions = {}) = 0;
    // A pick's photos, read and shrunk (none for one that could not be read), named after `stamp`.
    virtual QCoro::Task<> sendPhotos(QList<std::optional<QByteArray>> photos, qint64 stamp) = 0;
    // The reply bar's texts for the message replied to: whom it answers and what it said.
    virtual QString replyTitle() const = 0;
    virtual QString replyPreview() const = 0;

    // What the screen calls: reads end with the model, the rest runs through the launcher.
    Q_INVOKABLE void startLoad();
    Q_INVOKABLE void startRefresh();
    Q_INVOKABLE void startLoadOlder();
    Q_INVOKABLE void dismissError() { setErrorMessage(std::nullopt); }
    Q_INVOKABLE virtual void startReact(const QString& messageId, const QString& emoji) = 0;
    Q_INVOKABLE virtual void startDelete(const QString& messageId) = 0;
    // A failed message's text again (an optimistic chat's).
    Q_INVOKABLE virtual void startResend(const QString& messageId) = 0;
    // The reply bar for that message (none when it is not shown), until cancelled or sent.
    Q_INVOKABLE virtual void replyTo(const QString& messageId) = 0;
    Q_INVOKABLE void cancelReply() { replyTo(QString()); }

Q_SIGNALS:
    void isLoadingChanged();
    void isLoadingOlderChanged();
    void hasOlderChanged();
    void errorMessageChanged();
    void replyingToChanged();
    // Whom the reply bar names may have changed.
    void replyTextsChanged();

protected:
    void setHasOlder(bool value);
    void setReplyingToId(const QString& id);
    LoadState& olderPages() { return m_older; }
    // Ends the model's work while the chat's own members still exist: the first thing a chat's destructor
    // does, as the work may touch them on its way out.
    void endWork() { m_load.reset(); }

private:
    const ChatPolicy& m_policy;
    WorkLauncher m_launch;
    bool m_hasOlder = false;
    QString m_replyingToId;
    SendProgress m_sending;
    LoadState m_older; // busy while an older page loads; its failure shows through the work's state
    std::unique_ptr<LoadState> m_load;
};

// The record-typed half of a chat's model over its backend: the shown messages (oldest first, the chat's
// local ones last) in `List` (the chat's RecordListModel of M), the first load, the refresh merging the
// newest page, older pages put in front, sending, reactions, deletion and the message being replied to, as
// the chat's policy says. Every wait runs through the work state, so its coroutines end once the model is
// gone.
//
// (A chat's model names this base for moc as ChatModelBase: the QML type registrar knows no template, and
// this adds no meta-object of its own.)
template <class M, class List> class ChatModel : public ChatModelBase {
public:
    using Message = M;
    using Backend = ChatBackend<M>;
    using Page = typename Backend::Page;

    ChatModel(const ChatPolicy& policy, std::shared_ptr<const Backend> backend, QObject* parent)
        : ChatModelBase(policy, parent), m_backend(std::move(backend))
    {
    }

    // Held by value in what may outlive the model.
    const std::shared_ptr<const Backend>& backend() const { return m_backend; }
    List& list() { return m_list; }
    const QList<M>& messages() const { return m_list.rows(); }
    QAbstractItemModel* messageList() override { return &m_list; }
    QString newestMessageId() const override { return messages().isEmpty() ? QString() : messages().last().id; }
    bool isEmpty() const override { return messages().isEmpty(); }

    qsizetype indexOf(const QString& id) const
    {
        const QList<M>& list = messages();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].id == id)
                return i;
        }
        return -1;
    }
    std::optional<M> find(const QString& id) const
    {
        const qsizetype at = indexOf(id);
        return at < 0 ? std::nullopt : std::optional<M>(messages()[at]);
    }
    // Runs `change` on the shown message with that id, when there is one.
    void edit(const QString& id, const std::function<void(M&)>& change)
    {
        const qsizetype at = indexOf(id);
        if (at < 0)
            return;
        M edited = messages()[at];
        change(edited);
        m_own.note(id);
        m_list.setRow(at, edited);
    }
    // One message after the shown ones (unless a refresh brought it in meanwhile), which are not compared.
    void append(const M& message)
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

    const std::optional<M>& replyingTo() const { return m_replyingTo; }
    void setReplyingTo(std::optional<M> message)
    {
        m_replyingTo = std::move(message);
        setReplyingToId(m_replyingTo ? m_replyingTo->id : QString());
    }

    // The newest page in place of the shown list, the chat's local messages after it (replacing them would
    // lose a failed message and what the member typed), and what the member changed while it was on its way
    // as it shows. Loading shows only over an empty list. None when it failed (shown); a cancellation ends the
    // caller.
    QCoro::Task<std::optional<Page>> loadPage()
    {
        const OwnChanges::Read ownChanges = m_own.beginRead();
        const LoadState::BusyHold busy = work().holdBusy(messages().isEmpty() ? LoadState::Busy::Shown
                                                                               : LoadState::Busy::Quiet);
        QCoro::Task<std::optional<Page>> loadCall =
            work().run(where("load"), [backend = m_backend] { return backend->page({}, 1); }, LoadState::Busy::Quiet);
        std::optional<Page> page = co_await std::move(loadCall);
        if (!page)
            co_return std::nullopt;
        const QSet<QString> own = ownChanges.changed();
        QSet<QString> ownOnPage;
        // The page itself (shared, not copied) unless the member changed some of it.
        QList<M> loaded = own.isEmpty() ? page->messages : pageWithOwnChanges(page->messages, messages(), own, ownOnPage);
        for (const M& message : messages()) {
            if (m_backend->isLocal(message) || (own.contains(message.id) && !ownOnPage.contains(message.id)))
                loaded.append(message);
        }
        m_list.setRows(loaded);
        m_olderPage = 1;
        setHasOlder(page->total ? page->messages.size() < *page->total : page->hasOlder);
        work().clearError();
        m_backend->keep(messages());
        co_return page;
    }

    struct Refreshed {
        Page page;
        bool changed = false;
        QList<M> news; // on the page and not shown before
    };
    // The newest page merged into the end of the shown list (chatmerge.h), but for what the member changed
    // while it was on its way. A background read: its failure is reported, never shown, and gives none.
    QCoro::Task<std::optional<Refreshed>> refreshPage()
    {
        const OwnChanges::Read ownChanges = m_own.beginRead();
        QCoro::Task<std::optional<std::optional<Page>>> refreshCall = work().run(
            where("refresh"),
            [backend = m_backend, where = where("refresh")] {
                return reported(where, [backend] { return backend->page({}, 1); });
            },
            LoadState::Busy::Quiet);
        std::optional<std::optional<Page>> fetched = co_await std::move(refreshCall);
        if (!fetched || !*fetched)
            co_return std::nullopt;
        Refreshed result;
        result.page = std::move(**fetched);
        const Page& page = result.page;
        const MergedTail<M> merged = mergeNewestPage(messages(), page.messages, m_backend->wholeChat(page),
                                                     policy().listInOrder,
                                                     [backend = m_backend.get()](const M& m) { return backend->isLocal(m); },
                                                     ownChanges.changed());
        // The messages in front of the merged end stay as they are and none is on the page: news is in the end.
        QSet<QString> known;
        known.reserve(messages().size() - merged.from);
        for (qsizetype i = merged.from; i < messages().size(); ++i)
            known.insert(messages()[i].id);
        for (const M& message : merged.tail) {
            if (!known.contains(message.id))
                result.news.append(message);
        }
        result.changed = m_list.setRange(merged.from, messages().size(), merged.tail);
        // A chat that started from the cache is never loaded: its refreshes are where it learns of older pages.
        // Without a count, the newest page speaks of what lies further back only when it covers the list.
        if (page.total)
            setHasOlder(storedCount() < *page.total);
        else if (page.messages.size() >= messages().size())
            setHasOlder(page.hasOlder);
        if (result.changed)
            m_backend->keep(messages());
        co_return result;
    }

    // The next older page in front of the shown messages, which stay as they are and are not compared; one
    // at a time. A failure keeps the place, so the next call asks for the same page.
    QCoro::Task<> loadOlder() override
    {
        if (!hasOlder() || isLoadingOlder() || messages().isEmpty())
            co_return;
        const LoadState::BusyHold older = olderPages().holdBusy();
        const QString where = this->where("loadOlder");
        const auto fetch = [backend = m_backend, cursor = messages().first().id, next = m_olderPage + 1] {
            return backend->page(cursor, next);
        };
        std::optional<Page> page;
        if (policy().olderFailureShown) {
            QCoro::Task<std::optional<Page>> olderCall = work().run(where, fetch, LoadState::Busy::Quiet);
            page = co_await std::move(olderCall);
        } else {
            // Reported, not shown: the next scroll to the top asks again.
            QCoro::Task<std::optional<std::optional<Page>>> olderCall = work().run(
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
        for (const M& message : page->messages)
            onPage.insert(message.id);
        QSet<QString> shown;
        for (const M& message : messages()) {
            if (onPage.contains(message.id))
                shown.insert(message.id);
        }
        QList<M> unseen;
        unseen.reserve(page->messages.size());
        for (const M& message : page->messages) {
            if (!shown.contains(message.id))
                unseen.append(message);
        }
        m_list.setRange(0, 0, unseen);
        ++m_olderPage;
        setHasOlder(page->total ? storedCount() < *page->total : page->hasOlder);
    }

    // Pages back (at most maxPages pages) until the message is shown; whether it is. Does not come back once
    // the model is gone.
    QCoro::Task<bool> ensureLoaded(QString id, int maxPages)
    {
        for (int pages = 0; pages < maxPages && indexOf(id) < 0 && hasOlder();) {
            if (isLoadingOlder()) {
                // The page the list asked for is on its way: it may hold the message, and is not asked twice.
                // Its end (landed, failed or cancelled with its screen) flips the flag.
                auto connection = std::make_shared<QMetaObject::Connection>();
                Suspension landed(
                    [this, connection](Suspension::Completion done) {
                        *connection = QObject::connect(this, &ChatModelBase::isLoadingOlderChanged, this,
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
    QCoro::Task<bool> sendText(QString text, QList<QString> mentions = {}) override
    {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            co_return false;
        const std::optional<M> replied = m_replyingTo;
        const std::optional<QString> replyTo = replied ? std::optional(replied->id) : std::nullopt;
        std::optional<M> local;
        if (policy().optimistic) {
            setReplyingTo(std::nullopt);
            local = m_backend->localText(trimmed, replied);
        }
        // Named arguments only: GCC 12 destroys temporaries built inside a co_await expression twice.
        QCoro::Task<bool> delivery = deliver(where("send"), std::move(local), false,
                                             [backend = m_backend, trimmed, replyTo, mentions = std::move(mentions)] {
                                                 return backend->sendText(trimmed, replyTo, mentions);
                                             });
        const bool stored = co_await std::move(delivery);
        if (!policy().optimistic && stored)
            setReplyingTo(std::nullopt);
        co_return stored;
    }

    // A failed message's text again, as a new local message at the end (an optimistic chat's).
    QCoro::Task<bool> resend(M failed)
    {
        const std::optional<QString> text = m_backend->resendable(failed);
        if (!text)
            co_return false;
        remove(failed.id);
        QCoro::Task<bool> delivery =
            deliver(where("send"), m_backend->localText(*text, std::nullopt), false,
                    [backend = m_backend, text = *text] { return backend->sendText(text, {}, {}); });
        co_return co_await std::move(delivery);
    }

    // Runs `send` (a task of the stored message) as one send of the composer's; whether it stored the message.
    // `local`, an optimistic chat's, shows meanwhile and makes way for the stored copy, or ends failed. A
    // confirmed chat refuses a send while one runs and shows the stored message only. With `uploads`, the
    // upload's share shows (from 0) until the send ends.
    template <class Send> QCoro::Task<bool> deliver(QString where, std::optional<M> local, bool uploads, Send send)
    {
        if (!policy().optimistic && sending()->isSending())
            co_return false;
        const QString localId = local ? local->id : QString();
        if (local)
            append(*local);
        SendProgress* progress = sending();
        const LoadState::BusyHold held = progress->holdSending();
        if (uploads)
            progress->startUpload();
        // However the send ends (a cancellation included), the upload's share goes, and a local message that
        // was not stored ends failed, so that the member can send it again.
        std::optional<QString> unsent = local ? std::optional(localId) : std::nullopt;
        const auto ended = qScopeGuard(whileAlive(this, [this, &unsent, progress, uploads] {
            if (unsent)
                edit(*unsent, [backend = m_backend](M& m) { backend->markFailed(m); });
            if (uploads)
                progress->endUpload();
        }));
        QCoro::Task<std::optional<M>> sendCall = work().run(where, send, LoadState::Busy::Quiet);
        const std::optional<M> stored = co_await std::move(sendCall);
        if (!stored)
            co_return false;
        unsent.reset();
        if (local)
            replaceLocal(localId, *stored);
        else
            append(*stored);
        co_return true;
    }

    // --- Reactions and deletion ------------------------------------------------------------------------------
    // The member's reaction, toggled at once or as the service answers (the policy). The answer lands on the
    // message found by id again: the list may have changed meanwhile.
    QCoro::Task<> react(M message, QString emoji)
    {
        using Reactions = typename Backend::Reactions;
        if (!m_backend->takesReaction(message))
            co_return;
        const QString id = message.id;
        std::optional<Reactions> rollback;
        if (policy().reactsAtOnce) {
            const qsizetype at = indexOf(id);
            if (at < 0)
                co_return;
            M shown = messages()[at];
            rollback = shown.reactions;
            m_backend->toggleReaction(shown, emoji);
            m_own.note(id);
            m_list.setRow(at, shown);
        }
        // Without the service's answer (a failure, or a cancellation while the model stays) a reaction shown at
        // once rolls back.
        auto rollBack = qScopeGuard(whileAlive(this, [this, id, rollback] {
            if (rollback)
                edit(id, [&rollback](M& m) { m.reactions = *rollback; });
        }));
        QCoro::Task<std::optional<Reactions>> reactCall =
            run("react", [backend = m_backend, id, emoji] { return backend->react(id, emoji); });
        const std::optional<Reactions> answer = co_await std::move(reactCall);
        if (!answer)
            co_return;
        rollBack.dismiss();
        edit(id, [&answer](M& m) { m.reactions = *answer; });
        m_backend->keep(messages());
    }

    // Deletes a message: one never stored goes without asking; a stored one once the service confirmed,
    // removed or marked in its place (the policy).
    QCoro::Task<> deleteMessage(M message)
    {
        const QString id = message.id;
        if (m_backend->isLocal(message)) {
            remove(id);
            co_return;
        }
        QCoro::Task<bool> deleteCall =
            run("deleteMessage", [backend = m_backend, id] { return backend->deleteMessage(id); });
        if (!co_await std::move(deleteCall))
            co_return;
        if (policy().keepsDeleted)
            edit(id, [backend = m_backend](M& m) { backend->markDeleted(m); });
        else
            remove(id);
    }

    // --- The screen's entry points: the message looked up by id, the work run by the launcher. -------------
    void startReact(const QString& messageId, const QString& emoji) override
    {
        if (std::optional<M> message = find(messageId))
            launch([this, message = *message, emoji] { return react(message, emoji); });
    }
    void startDelete(const QString& messageId) override
    {
        if (std::optional<M> message = find(messageId))
            launch([this, message = *message] { return deleteMessage(message); });
    }
    void startResend(const QString& messageId) override
    {
        if (std::optional<M> message = find(messageId))
            launch([this, message = *message] { return resend(message); });
    }
    void replyTo(const QString& messageId) override { setReplyingTo(find(messageId)); }

private:
    // The stored copy in the place of the local message; none when a refresh brought it in already. A local
    // message gone meanwhile (deleted, or a load replaced the list) stays gone: the next refresh brings it.
    void replaceLocal(const QString& localId, const M& stored)
    {
        const qsizetype at = indexOf(localId);
        if (at < 0)
            return;
        m_own.note(stored.id);
        m_list.setRange(at, at + 1, indexOf(stored.id) >= 0 ? QList<M>{} : QList<M>{stored});
    }

    // Only what the service stored counts against its total: a failed local message would otherwise end
    // paging one page early.
    qsizetype storedCount() const
    {
        return std::count_if(messages().cbegin(), messages().cend(), [this](const M& m) { return !m_backend->isLocal(m); });
    }

    std::shared_ptr<const Backend> m_backend;
    List m_list;
    std::optional<M> m_replyingTo;
    int m_olderPage = 1;
    OwnChanges m_own;
};

} // namespace marovelle
