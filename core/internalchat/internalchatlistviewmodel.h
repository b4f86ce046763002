#pragma once

#include "chat/cachedrows.h"
#include "foundation/cancellation.h"
#include "foundation/loadstate.h"
#include "internalchatlistmodel.h"
#include "internalchatservice.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace marovelle {

// The signed-in member's internal chats in one workspace: the cached rows at once, then the service's on
// every reload (the main view's loop calls it), the disk copy kept current, the unread badge, and creating a
// group or opening a direct chat. Fetches nothing on its own. Overlapping reloads each apply their own
// answer; the last to finish wins.
class InternalChatListViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(marovelle::InternalChatListModel* chats READ chatModel CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(int unreadTotal READ unreadTotal NOTIFY unreadTotalChanged)

public:
    // Without a cache or a key nothing is kept on disk.
    InternalChatListViewModel(std::shared_ptr<InternalChatService> service, ListCache* cache,
                              std::optional<QString> cacheKey, QObject* parent = nullptr);
    ~InternalChatListViewModel() override;

    const QList<InternalChatSummary>& chats() const { return m_chats.rows(); }
    InternalChatListModel* chatModel() { return &m_chats; }
    bool isLoading() const { return m_load.isBusy(); }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    bool hasError() const { return m_load.hasError(); }
    // Unread messages of the chats that are not muted.
    int unreadTotal() const { return m_rows.total(); }
    const std::shared_ptr<InternalChatService>& service() const { return m_service; }

    // Never throws; failures other than cancellation are reported and shown.
    QCoro::Task<> reload();
    std::optional<InternalChatSummary> find(const QString& chatId) const { return m_rows.find(chatId); }
    // Edits the first row with that id; an edit that leaves it equal changes nothing.
    void apply(const std::function<void(InternalChatSummary&)>& change, const QString& chatId)
    {
        m_rows.apply(change, chatId);
    }
    // A list row for a chat that the list does not hold yet.
    static InternalChatSummary summary(const InternalChatDetail& detail);
    // Both throw the service's error unchanged; a failed reload afterwards leaves the row made from the detail.
    QCoro::Task<InternalChatSummary> createGroup(QString name, QList<QString> memberIds);
    QCoro::Task<InternalChatSummary> openDirect(QString userId);

    // Pull-to-refresh.
    Q_INVOKABLE void startReload();

Q_SIGNALS:
    void isLoadingChanged();
    void errorMessageChanged();
    void unreadTotalChanged();

private:
    QCoro::Task<InternalChatSummary> rowFor(InternalChatDetail detail);

    std::shared_ptr<InternalChatService> m_service;
    InternalChatListModel m_chats;
    CachedRows<InternalChatSummary> m_rows; // the chats above, with the list's disk copy
    LoadState m_load;     // last: its work ends first, while the members it might touch still exist
};

} // namespace marovelle
