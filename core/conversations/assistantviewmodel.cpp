/*
 * Runs an assistant thread: it loads the channels, posts a question as two bubbles and polls the
 * service until the second one can be filled in. ask() submits the question and hands the request
 * id to wait(), whose result or error comes back through m_asking and is written by finishAnswer()
 * into the bubble with the remembered id. Work is launched in cancel scopes owned by the model,
 * and the shared m_alive flag tells a resumed coroutine whether the model may still be touched.
 */
#include "assistantviewmodel.h"

#include "api/apierror.h"
#include "foundation/clock.h"
#include "foundation/worklauncher.h"

#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace marovelle {

AssistantViewModel::AssistantViewModel(QString conversationId, AssistantService& service,
                                       std::chrono::milliseconds maxWait, Clock& clock, QObject* parent)
    : QObject(parent), m_conversationId(std::move(conversationId)), m_service(service), m_maxWait(maxWait),
      m_clock(clock)
{
    // Busy state and channel error live in the two load states, so their signals are passed on as
    // the model's own.
    connect(&m_asking, &LoadState::busyChanged, this, &AssistantViewModel::isBusyChanged);
    connect(&m_channelsLoad, &LoadState::errorChanged, this, &AssistantViewModel::channelsErrorChanged);
}

// The flag drops before any member is destroyed: ending m_scope cancels the suspended work, and
// whatever resumes then must already read false.
AssistantViewModel::~AssistantViewModel()
{
    *m_alive = false;
}

QString AssistantViewModel::quickActionText()
{
    return u"Gợi ý trả lời cho tin gần nhất của khách"_s;
}

QString AssistantViewModel::cancelledText()
{
    return u"Đã hủy"_s;
}

QString AssistantViewModel::timeoutText()
{
    return u"Trợ lý không phản hồi — vui lòng thử lại"_s;
}

QString AssistantViewModel::expiredText()
{
    return u"Yêu cầu không còn tồn tại (đã hết hạn) — vui lòng hỏi lại"_s;
}

QString AssistantViewModel::failedText()
{
    return u"Trợ lý gặp lỗi"_s;
}

QVariantList AssistantViewModel::channelList() const
{
    QVariantList out;
    for (const AssistantChannel& channel : m_channels)
        out.append(QVariant::fromValue(channel));
    return out;
}

void AssistantViewModel::setSelectedChannelId(std::optional<QString> id)
{
    if (m_selectedChannelId == id)
        return;
    m_selectedChannelId = std::move(id);
    Q_EMIT selectedChannelChanged();
}

void AssistantViewModel::setSelectedChannelText(const QString& id)
{
    // An empty text stands for no choice, the reverse of selectedChannelText().
    setSelectedChannelId(id.isEmpty() ? std::nullopt : std::optional(id));
}

QString AssistantViewModel::selectedChannelLine() const
{
    for (const AssistantChannel& channel : m_channels) {
        if (m_selectedChannelId && channel.id == *m_selectedChannelId) {
            const QString subtitle = channel.subtitle();
            return subtitle.isEmpty() ? channel.name : channel.name + u" · "_s + subtitle;
        }
    }
    return {};
}

void AssistantViewModel::clear()
{
    // While a question runs, its bubble must stay in the list for finishAnswer() to find.
    if (!isBusy())
        setMessages({});
}

void AssistantViewModel::startLoadChannels()
{
    // Replacing the scope destroys the previous one and ends its load, so a repeated start does
    // not leave two running.
    m_loadScope = std::make_unique<CancelScope>(m_scope.token());
    m_loadScope->launch([this]() -> QCoro::Task<> { co_await loadChannels(); });
}

void AssistantViewModel::stopLoadChannels()
{
    m_loadScope.reset();
}

void AssistantViewModel::startAsk(const QString& question)
{
    // The question is captured by value because the coroutine can outlast the caller's string.
    m_scope.launch([this, question]() -> QCoro::Task<> { co_await ask(question); });
}

QCoro::Task<> AssistantViewModel::loadChannels()
{
    auto channelsCall = m_channelsLoad.run(
        u"AssistantViewModel.loadChannels"_s, [service = &m_service] { return service->assistantChannels(); },
        LoadState::Busy::Quiet);
    std::optional<QList<AssistantChannel>> channels = co_await std::move(channelsCall);
    if (!channels) {
        // Without a new list the earlier channels and choice stay; the flag still turns true, as
        // it says that a load has ended, not that it succeeded.
        setChannelsLoaded(true);
        co_return;
    }
    setChannels(std::move(*channels));
    // Needs the new list in place. With "b" chosen, the list a, b keeps it, a, c moves the choice
    // to "a", and an empty list leaves none.
    const bool stillListed = m_selectedChannelId && std::any_of(m_channels.cbegin(), m_channels.cend(), [&](const auto& c) {
                                 return c.id == *m_selectedChannelId;
                             });
    if (!stillListed)
        setSelectedChannelId(m_channels.isEmpty() ? std::nullopt : std::optional(m_channels.first().id));
    m_channelsLoad.clearError();
    setChannelsLoaded(true);
}

QCoro::Task<> AssistantViewModel::ask(std::optional<QString> question)
{
    if (isBusy())
        co_return;
    const QString trimmed = question.value_or(QString()).trimmed();
    // Taken before the first suspension, so a second ask() finds the model busy and returns. It is
    // declared before the guard below and so is released after it, once the bubble has its final
    // state.
    const LoadState::BusyHold busy = m_asking.holdBusy();
    AssistantMessage asked;
    asked.id = QUuid::createUuid();
    asked.role = AssistantMessage::Role::Agent;
    // "  Giá?  " is shown and sent as "Giá?"; a blank question shows the quick action's text but
    // is sent as no question at all.
    asked.text = trimmed.isEmpty() ? quickActionText() : trimmed;
    AssistantMessage answer;
    answer.id = QUuid::createUuid();
    answer.role = AssistantMessage::Role::Assistant;
    answer.isLoading = true;
    // The bubble is looked up by this id after each wait, so no reference into the list has to
    // survive a suspension.
    const QUuid answerId = answer.id;
    setMessages(messages() + QList<AssistantMessage>{asked, answer});

    // The failure's text goes into the answer's bubble: this question's, not an earlier one's.
    m_asking.clearError();
    // A question cut short (its task cancelled while it submits, polls or sleeps) says so in its bubble.
    auto cutShort = qScopeGuard(whileAlive(this, [this, answerId] {
        finishAnswer(answerId, [](AssistantMessage& m) {
            m.isLoading = false;
            m.error = cancelledText();
        });
    }));
    // The question runs in the model's own scope: every wait of it ends when the model goes.
    auto askCall = m_asking.run(
        u"AssistantViewModel.ask"_s,
        [this, conversation = m_conversationId, channel = m_selectedChannelId,
         text = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed)]() -> QCoro::Task<AssistantResult> {
            // Conversation, channel and text are copies made when the question was asked; choosing
            // another channel meanwhile does not affect it.
            const AssistantSubmission submission = co_await m_service.askAssistant(conversation, channel, text);
            co_return co_await wait(submission.requestId);
        },
        LoadState::Busy::Quiet);
    const std::optional<AssistantResult> result = co_await std::move(askCall);
    // Must come before the outcome is written: a guard still armed would run at the end of the
    // coroutine and replace the answer with the cancelled text.
    cutShort.dismiss();
    if (result) {
        finishAnswer(answerId, [&](AssistantMessage& m) {
            m.isLoading = false;
            m.text = result->answer.value_or(QString());
            m.noInfo = result->noInfo;
            m.references = result->references;
            m.ms = result->ms;
        });
    } else {
        const QString failure = m_asking.errorText();
        finishAnswer(answerId, [&](AssistantMessage& m) {
            m.isLoading = false;
            m.error = failure;
        });
    }
}

// Polls at once, then after each sleep. Only the sleeps count towards the limit, not the time the
// requests take. With a limit of 60 s, fifteen sleeps of 2 s reach 30 s and eight of 4 s reach 62
// s, so it gives up after 23 polls. Reaching the limit exactly still allows one more poll.
QCoro::Task<AssistantResult> AssistantViewModel::wait(QString requestId)
{
    // The coroutine's own share of the flag, readable even after the model is destroyed.
    const std::shared_ptr<bool> alive = m_alive;
    std::chrono::milliseconds elapsed = 0ms;
    for (;;) {
        CancelScope::throwIfCancelled();
        // Stays empty after a tolerated error, which then falls through to the sleep below; C++
        // does not allow co_await inside a catch block.
        std::optional<AssistantResult> result;
        try {
            result = co_await m_service.assistantResult(requestId);
        } catch (const APIError& e) {
            if (e.status() == 404)
                throw APIError(404, expiredText());
            // No connection, a time-out or a gateway in trouble: the answer may still come.
            if (e.status() != 0 && e.status() != 502 && e.status() != 503 && e.status() != 504)
                throw;
        }
        // Checked after each wait that completes normally, before m_clock or m_maxWait is used.
        if (!*alive)
            throw CancelledError();
        if (result && result->status == "done"_L1)
            co_return AssistantResult(*result);
        if (result && result->status == "error"_L1) {
            const std::optional<AssistantResult::Failure>& f = result->error;
            // The two parts fall back separately: a failure with status 429 and no message throws
            // 429 with the general text, and one with no details throws 500.
            throw APIError(f && f->status ? *f->status : 500, f && f->message ? *f->message : failedText());
        }
        const std::chrono::milliseconds step = elapsed < 30s ? 2000ms : 4000ms;
        co_await m_clock.sleep(step);
        if (!*alive)
            throw CancelledError();
        elapsed += step;
        if (elapsed > m_maxWait)
            throw APIError(0, timeoutText());
    }
}

void AssistantViewModel::setChannels(QList<AssistantChannel> channels)
{
    if (m_channels == channels)
        return;
    // The line depends on the channels as well as the choice, so it is compared before and after:
    // renaming the chosen channel must notify although its id is the same.
    const QString line = selectedChannelLine();
    m_channels = std::move(channels);
    Q_EMIT channelsChanged();
    if (line != selectedChannelLine())
        Q_EMIT selectedChannelChanged();
}

void AssistantViewModel::setMessages(const QList<AssistantMessage>& messages)
{
    const int count = messageCount();
    const bool loading = lastIsLoading();
    m_messages.setRows(messages);
    // This signal serves only the count and the loading flag; a change confined to other fields is
    // left to the list model.
    if (count != messageCount() || loading != lastIsLoading())
        Q_EMIT messagesChanged();
}

// Edits a copy of the thread and puts the whole list back through setMessages(). An id no longer
// in the list changes nothing.
void AssistantViewModel::finishAnswer(const QUuid& id, const std::function<void(AssistantMessage&)>& change)
{
    QList<AssistantMessage> list = messages();
    for (AssistantMessage& m : list) {
        if (m.id == id) {
            change(m);
            setMessages(list);
            return;
        }
    }
}

void AssistantViewModel::setChannelsLoaded(bool loaded)
{
    if (m_channelsLoaded == loaded)
        return;
    m_channelsLoaded = loaded;
    Q_EMIT channelsLoadedChanged();
}

} // namespace marovelle
