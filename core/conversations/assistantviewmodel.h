#pragma once

#include "assistantmessagelistmodel.h"
#include "assistantservice.h"

#include "foundation/cancellation.h"
#include "foundation/loadstate.h"

#include <QObject>
#include <QVariantList>

#include <chrono>
#include <memory>
#include <optional>

namespace marovelle {

class Clock;

// The AI assistant thread of one customer conversation: the workspace's channels with the one chosen, the
// questions and answers, and whether a question is being answered. A question runs in the model's own
// scope, so it outlives the sheet that asked it; destroying the model cancels it, and the model is then
// never written to again. Each operation is also a coroutine that tests await.
class AssistantViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString conversationId READ conversationId CONSTANT)
    // The channels (AssistantChannel values: id, name, subtitle), in the service's order.
    Q_PROPERTY(QVariantList channels READ channelList NOTIFY channelsChanged)
    Q_PROPERTY(QString selectedChannelId READ selectedChannelText WRITE setSelectedChannelText NOTIFY
                   selectedChannelChanged)
    // The hint's channel line: the chosen channel's name, then " · " and its subtitle when it has one; empty
    // when no listed channel is chosen.
    Q_PROPERTY(QString selectedChannelLine READ selectedChannelLine NOTIFY selectedChannelChanged)
    Q_PROPERTY(marovelle::AssistantMessageListModel* messages READ messageList CONSTANT)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY messagesChanged)
    Q_PROPERTY(bool lastIsLoading READ lastIsLoading NOTIFY messagesChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    Q_PROPERTY(QString channelsError READ channelsErrorText NOTIFY channelsErrorChanged)
    Q_PROPERTY(bool hasChannelsError READ hasChannelsError NOTIFY channelsErrorChanged)
    Q_PROPERTY(bool channelsLoaded READ channelsLoaded NOTIFY channelsLoadedChanged)

public:
    // The service and the clock must outlive the model; every wait between polls sleeps on the clock.
    AssistantViewModel(QString conversationId, AssistantService& service, std::chrono::milliseconds maxWait,
                       Clock& clock, QObject* parent = nullptr);
    ~AssistantViewModel() override;

    static QString quickActionText();
    static QString cancelledText();
    static QString timeoutText();
    static QString expiredText();
    static QString failedText();

    const QString& conversationId() const { return m_conversationId; }
    const QList<AssistantChannel>& channels() const { return m_channels; }
    QVariantList channelList() const;
    const std::optional<QString>& selectedChannelId() const { return m_selectedChannelId; }
    void setSelectedChannelId(std::optional<QString> id);
    QString selectedChannelText() const { return m_selectedChannelId.value_or(QString()); }
    void setSelectedChannelText(const QString& id);
    QString selectedChannelLine() const;
    const QList<AssistantMessage>& messages() const { return m_messages.rows(); }
    AssistantMessageListModel* messageList() { return &m_messages; }
    int messageCount() const { return m_messages.rowCount(); }
    bool lastIsLoading() const { return !messages().isEmpty() && messages().last().isLoading; }
    bool isBusy() const { return m_asking.isBusy(); }
    const std::optional<QString>& channelsError() const { return m_channelsLoad.error(); }
    QString channelsErrorText() const { return m_channelsLoad.errorText(); }
    bool hasChannelsError() const { return m_channelsLoad.hasError(); }
    bool channelsLoaded() const { return m_channelsLoaded; }
    std::chrono::milliseconds maxWait() const { return m_maxWait; }

    // Never throw. A cancelled channel load changes nothing, so the next sheet loads again.
    QCoro::Task<> loadChannels();
    QCoro::Task<> ask(std::optional<QString> question);
    // Polls the request until it is done; throws APIError (failed, expired, timed out) or CancelledError.
    QCoro::Task<AssistantResult> wait(QString requestId);
    // Empties the thread, unless a question is being answered.
    Q_INVOKABLE void clear();

    // The channel load belongs to the sheet on screen: the sheet stops it when it goes.
    Q_INVOKABLE void startLoadChannels();
    Q_INVOKABLE void stopLoadChannels();
    // A question (blank: the suggested reply to the customer's latest message), in the model's own scope.
    Q_INVOKABLE void startAsk(const QString& question);

Q_SIGNALS:
    void channelsChanged();
    void selectedChannelChanged();
    void messagesChanged();
    void isBusyChanged();
    void channelsErrorChanged();
    void channelsLoadedChanged();

private:
    void setChannels(QList<AssistantChannel> channels);
    void setMessages(const QList<AssistantMessage>& messages);
    void finishAnswer(const QUuid& id, const std::function<void(AssistantMessage&)>& change);
    void setChannelsLoaded(bool loaded);

    const QString m_conversationId;
    AssistantService& m_service;
    const std::chrono::milliseconds m_maxWait;
    Clock& m_clock;
    QList<AssistantChannel> m_channels;
    std::optional<QString> m_selectedChannelId;
    AssistantMessageListModel m_messages;
    bool m_channelsLoaded = false;
    // False once the model is gone: a poll resumed by its cancellation checks it before going on.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    LoadState m_channelsLoad; // its error is channelsError
    LoadState m_asking;       // busy while a question is answered; its error goes into the answer's bubble
    CancelScope m_scope;
    std::unique_ptr<CancelScope> m_loadScope; // a child of m_scope, gone before it
};

} // namespace marovelle
