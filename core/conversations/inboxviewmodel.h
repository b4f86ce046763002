#pragma once

#include "chatservice.h"
#include "chat/cachedrows.h"
#include "conversationlistmodel.h"
#include "foundation/loadstate.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace marovelle {

// The inbox of one workspace: conversations page by page with a status filter and a search, a background
// refresh that merges the first page into what is listed, and the unfiltered first page kept in the list cache
// so that the inbox shows at once on the next start. A generation counter, raised by every reload, drops the
// late answers of requests that a newer reload overtook. No operation throws.
class InboxViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(marovelle::ConversationListModel* conversations READ conversationModel CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY isLoadingMoreChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(QString status READ statusText WRITE setStatusText NOTIFY statusChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(int totalUnread READ totalUnread NOTIFY totalUnreadChanged)

public:
    static constexpr int pageSize = 20;

    InboxViewModel(std::shared_ptr<ChatService> service, ListCache* cache, std::optional<QString> cacheKey,
                   QObject* parent = nullptr);
    ~InboxViewModel() override;

    const QList<Conversation>& conversations() const { return m_conversations.rows(); }
    ConversationListModel* conversationModel() { return &m_conversations; }
    bool isLoading() const { return m_load.isBusy(); }
    bool isLoadingMore() const { return m_more.isBusy(); }
    bool hasMore() const { return m_hasMore; }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    bool hasError() const { return m_load.hasError(); }
    Q_INVOKABLE void dismissError() { m_load.clearError(); }

    const std::optional<ConversationStatus>& status() const { return m_status; }
    // A different value starts a reload; the same one starts nothing.
    void setStatus(std::optional<ConversationStatus> status);
    QString statusText() const;
    void setStatusText(const QString& raw); // "" for every status
    const QString& search() const { return m_search; }
    // Only stored: the screen reloads when the search is submitted or cleared.
    void setSearch(const QString& search);
    int totalUnread() const { return m_rows.total(); }

    QCoro::Task<> reload();
    QCoro::Task<> refreshInBackground();
    QCoro::Task<> loadMore();
    std::optional<Conversation> find(const QString& id) const { return m_rows.find(id); }
    // Runs `change` on a copy of the listed conversation with that id; a copy equal to the row changes nothing.
    void apply(const std::function<void(Conversation&)>& change, const QString& id) { m_rows.apply(change, id); }
    // The contact name a chat saved, into its row at once (empty: none).
    Q_INVOKABLE void applyContactName(const QString& id, const QString& name);

    // A fresh first page merged into the listed rows: the page first, then the listed rows it does not hold
    // whose last message is older than the page's oldest one. A page that holds everything, an empty page or
    // one whose last row has no time replaces the list.
    static QList<Conversation> mergeFirstPage(const QList<Conversation>& existing, const QList<Conversation>& fresh,
                                              int total);

    Q_INVOKABLE void startReload();
    Q_INVOKABLE void startRefresh();
    Q_INVOKABLE void startLoadMore();

Q_SIGNALS:
    void isLoadingChanged();
    void isLoadingMoreChanged();
    void hasMoreChanged();
    void errorMessageChanged();
    void statusChanged();
    void searchChanged();
    void totalUnreadChanged();

private:
    void persist();
    void setHasMore(bool value);

    std::shared_ptr<ChatService> m_service;
    ConversationListModel m_conversations;
    CachedRows<Conversation> m_rows; // the conversations above, with the inbox's disk copy
    bool m_hasMore = false;
    std::optional<ConversationStatus> m_status;
    QString m_search;
    int m_page = 1;
    // Shared with the reload in flight, which then knows whether a newer one overtook it.
    std::shared_ptr<quint64> m_generation = std::make_shared<quint64>(0);
    std::optional<LoadState::BusyHold> m_reloadBusy; // the newest reload's, while it shows busy
    LoadState m_more; // next pages: busy is isLoadingMore; a failure is reported, never shown
    LoadState m_load; // last: its work ends first, while the members it might touch still exist
};

} // namespace marovelle
