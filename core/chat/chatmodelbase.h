#pragma once

#include "sendprogress.h"
#include "api/apitypes.h"
#include "foundation/loadstate.h"
#include "foundation/worklauncher.h"

#include <QObject>

#include <memory>
#include <optional>

namespace marovelle {

// The screen's entry points that act on the shown messages, answered by the chat's flow (ChatFlow,
// chatflow.h) over its own records.
class ChatFlowActions {
public:
    virtual QCoro::Task<> loadOlder() = 0;
    virtual void beginReact(const QString& messageId, const QString& emoji) = 0;
    virtual void beginDelete(const QString& messageId) = 0;
    virtual void replyTo(const QString& messageId) = 0;
    virtual void cancelReply() = 0;

protected:
    ~ChatFlowActions() = default;
};

// What both chats' view models show alike: loading, older pages, sends in flight with the upload's share,
// the failure text and the message being replied to. The record-typed work (ChatFlow, chatflow.h) sets it;
// each chat's model derives from it and owns its flow.
//
// Reads (load, refresh, loadOlder) belong to the screen and end with the model; what the user started runs
// through the launcher to its end even after the screen closed. Every failure the member must see lands in
// errorMessage.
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
    explicit ChatModelBase(QObject* parent = nullptr);
    ~ChatModelBase() override;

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
    void setHasOlder(bool value);
    SendProgress* sending() { return &m_sending; }
    bool isSending() const { return m_sending.isSending(); }
    const std::optional<double>& uploadProgress() const { return m_sending.uploadProgress(); }
    bool isUploading() const { return m_sending.isUploading(); }
    const std::optional<QString>& errorMessage() const;
    QString errorText() const { return errorMessage().value_or(QString()); }
    bool hasError() const { return errorMessage().has_value(); }
    void setErrorMessage(std::optional<QString> text) { m_load->setError(std::move(text)); }
    // What an upload reports its share through: each report, from any thread, hops to the GUI thread and
    // lands only while the model exists and an upload shows; the share never moves back.
    ProgressHandler uploadReporter();
    const QString& replyingToId() const { return m_replyingToId; }
    void setReplyingToId(const QString& id);

    // Every operation runs through here (foundation/loadstate.h); older pages hold their own busy flag.
    LoadState& work() { return *m_load; }
    LoadState& olderPages() { return m_older; }
    // "<the chat model's class>.<operation>": where a failure is reported.
    QString where(const char* operation) const;
    // One of the chat's own operations, without a spinner: its failure shown and reported under where().
    template <class Op> auto run(const char* operation, Op&& op)
    {
        return m_load->run(where(operation), std::forward<Op>(op), LoadState::Busy::Quiet);
    }

    virtual QCoro::Task<> load() = 0;
    virtual QCoro::Task<> refresh() = 0;
    QCoro::Task<> loadOlder() { return m_actions->loadOlder(); }

    // What the screen calls: reads end with the model, the rest runs through the launcher.
    Q_INVOKABLE void beginLoad();
    Q_INVOKABLE void beginRefresh();
    Q_INVOKABLE void beginLoadOlder();
    Q_INVOKABLE void dismissError() { setErrorMessage(std::nullopt); }
    Q_INVOKABLE void beginReact(const QString& messageId, const QString& emoji)
    {
        m_actions->beginReact(messageId, emoji);
    }
    Q_INVOKABLE void beginDelete(const QString& messageId) { m_actions->beginDelete(messageId); }
    // The reply bar for that message (none when it is not shown), until cancelled or sent.
    Q_INVOKABLE void replyTo(const QString& messageId) { m_actions->replyTo(messageId); }
    Q_INVOKABLE void cancelReply() { m_actions->cancelReply(); }

Q_SIGNALS:
    void isLoadingChanged();
    void isLoadingOlderChanged();
    void hasOlderChanged();
    void isSendingChanged();
    void uploadProgressChanged();
    void errorMessageChanged();
    void replyingToChanged();

protected:
    // Ends the model's work while the chat's own members still exist: the first thing a chat's destructor
    // does, as the work may touch them on its way out.
    void endWork() { m_load.reset(); }

private:
    template <class Chat> friend class ChatFlow;

    ChatFlowActions* m_actions = nullptr; // the chat's flow, a member of the chat's model
    WorkLauncher m_launch;
    bool m_hasOlder = false;
    QString m_replyingToId;
    SendProgress m_sending;
    LoadState m_older; // busy while an older page loads; its failure shows through the work's state
    std::unique_ptr<LoadState> m_load;
};

} // namespace marovelle
