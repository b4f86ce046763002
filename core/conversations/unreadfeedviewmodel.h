#pragma once

#include "chatservice.h"
#include "chat/cachedrows.h"
#include "conversationlistmodel.h"
#include "foundation/loadstate.h"

#include <QObject>

#include <memory>
#include <optional>

namespace marovelle {

// The conversations with unread customer messages among the first 50 of the inbox, newest first, and the
// number of those messages: the badge of the main view and the profile screen, and the notifications list.
// The main view keeps one per workspace and refreshes it from its loop. Overlapping refreshes each apply
// their own answer; the last to finish wins.
class UnreadFeedViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(marovelle::ConversationListModel* items READ itemModel CONSTANT)
    Q_PROPERTY(int totalMessages READ totalMessages NOTIFY totalMessagesChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)

public:
    static constexpr int inboxWindow = 50;

    explicit UnreadFeedViewModel(std::shared_ptr<ChatService> service, QObject* parent = nullptr);
    ~UnreadFeedViewModel() override;

    const QList<Conversation>& items() const { return m_items.rows(); }
    ConversationListModel* itemModel() { return &m_items; }
    int totalMessages() const { return m_rows.total(); }
    bool isLoading() const { return m_load.isBusy(); }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    bool hasError() const { return m_load.hasError(); }

    QCoro::Task<> refresh();
    // Pull to refresh on the notifications screen; ends with the screen's model.
    Q_INVOKABLE void startRefresh();

    // The rows with at least one unread message, newest last message first; rows without a time sort as the
    // oldest, and equal times keep the service's order.
    static QList<Conversation> unreadSorted(const QList<Conversation>& conversations);

Q_SIGNALS:
    void totalMessagesChanged();
    void isLoadingChanged();
    void errorMessageChanged();

private:
    std::shared_ptr<ChatService> m_service;
    ConversationListModel m_items;
    CachedRows<Conversation> m_rows; // the items above, kept nowhere on disk
    LoadState m_load; // last: its work ends first, while the members it might touch still exist
};

} // namespace marovelle
