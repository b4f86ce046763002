#pragma once

#include "calllogitemlistmodel.h"
#include "callsservice.h"
#include "foundation/cancellation.h"

#include <QObject>
#include <QUrl>

#include <memory>
#include <optional>

namespace marovelle {

// The workspace's hotline call list: the last 100 calls of the log, split into the waiting queue (oldest
// first), the calls being served (incoming only, in the service's order) and the history (finished calls
// and every outgoing one, newest first). An outgoing call that waits is in the queue and in the history.
// Fetches nothing on its own (the main view's loop reloads it). Overlapping requests each apply their own
// answer when it comes; a reload equal to what is shown changes nothing and signals nothing.
class CallsViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(marovelle::CallLogItemListModel* waiting READ waitingModel CONSTANT)
    Q_PROPERTY(marovelle::CallLogItemListModel* inProgress READ inProgressModel CONSTANT)
    Q_PROPERTY(marovelle::CallLogItemListModel* history READ historyModel CONSTANT)
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY waitingCountChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool loadedOnce READ loadedOnce NOTIFY loadedOnceChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)

public:
    static constexpr int limit = 100;

    explicit CallsViewModel(std::shared_ptr<CallsService> service, QObject* parent = nullptr);
    ~CallsViewModel() override;

    const QList<CallLogItem>& items() const { return m_items; }
    QList<CallLogItem> waiting() const;
    QList<CallLogItem> inProgress() const;
    QList<CallLogItem> history() const;
    int waitingCount() const;
    CallLogItemListModel* waitingModel() { return &m_waiting; }
    CallLogItemListModel* inProgressModel() { return &m_inProgress; }
    CallLogItemListModel* historyModel() { return &m_history; }
    bool isLoading() const { return m_isLoading; }
    bool loadedOnce() const { return m_loadedOnce; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    QString errorText() const { return m_errorMessage.value_or(QString()); }
    bool hasError() const { return m_errorMessage.has_value(); }
    void setErrorMessage(std::optional<QString> text);
    const std::shared_ptr<CallsService>& service() const { return m_service; }

    // None of them throws but for cancellation: failures end in errorMessage and an empty result.
    QCoro::Task<> reload();
    // Marks the call in progress at once on success; a refusal reloads, then shows the claim's own text.
    QCoro::Task<std::optional<ClaimedCall>> claim(CallLogItem call);
    QCoro::Task<std::optional<QUrl>> recordingURL(CallLogItem call);

    // What the screens call. A claim ends with claimed(call) or with the error text shown; a recording with
    // recordingReady(call id, url) or the error text.
    Q_INVOKABLE void startReload();
    Q_INVOKABLE void startClaim(const QString& callId);
    Q_INVOKABLE void startRecordingURL(const QString& callId);
    Q_INVOKABLE void clearError() { setErrorMessage(std::nullopt); }

Q_SIGNALS:
    void itemsChanged();
    void waitingCountChanged();
    void isLoadingChanged();
    void loadedOnceChanged();
    void errorMessageChanged();
    void claimed(const marovelle::ClaimedCall& call);
    void recordingReady(const QString& callId, const QUrl& url);

private:
    CallLogItem itemOrStub(const QString& callId) const;
    void setItems(const QList<CallLogItem>& items);
    void itemsWereChanged();
    void setIsLoading(bool value);
    void setLoadedOnce(bool value);

    std::shared_ptr<CallsService> m_service;
    QList<CallLogItem> m_items;
    // Reloads started so far: only the newest one's answer is applied, however the answers arrive.
    quint64 m_reloads = 0;
    CallLogItemListModel m_waiting;
    CallLogItemListModel m_inProgress;
    CallLogItemListModel m_history;
    int m_waitingCount = 0;
    bool m_isLoading = false;
    bool m_loadedOnce = false;
    std::optional<QString> m_errorMessage;
    CancelScope m_scope; // last: cancelled first, while the members it might touch still exist
};

} // namespace marovelle
