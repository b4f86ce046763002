#include "assistantviewmodel.h"

#include "api/apierror.h"
#include "foundation/clock.h"
#include "foundation/errorreporting.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace marovelle {

AssistantViewModel::AssistantViewModel(QString conversationId, AssistantService& service,
                                       std::chrono::milliseconds maxWait, Clock& clock, QObject* parent)
    : QObject(parent), m_conversationId(std::move(conversationId)), m_service(service), m_maxWait(maxWait),
      m_clock(clock)
{
}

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
        out.append(QVariantMap{{u"id"_s, channel.id}, {u"name"_s, channel.name}, {u"subtitle"_s, channel.subtitle()}});
    return out;
}

void AssistantViewModel::setSelectedChannelID(std::optional<QString> id)
{
    if (m_selectedChannelID == id)
        return;
    m_selectedChannelID = std::move(id);
    Q_EMIT selectedChannelChanged();
}

void AssistantViewModel::setSelectedChannelText(const QString& id)
{
    setSelectedChannelID(id.isEmpty() ? std::nullopt : std::optional(id));
}

QString AssistantViewModel::selectedChannelLine() const
{
    for (const AssistantChannel& channel : m_channels) {
        if (m_selectedChannelID && channel.id == *m_selectedChannelID) {
            const QString subtitle = channel.subtitle();
            return subtitle.isEmpty() ? channel.name : channel.name + u" · "_s + subtitle;
        }
    }
    return {};
}

void AssistantViewModel::clear()
{
    if (!m_isBusy)
        setMessages({});
}

void AssistantViewModel::startLoadChannels()
{
    m_loadScope = std::make_unique<CancelScope>(m_scope.token());
    m_loadScope->launch([this]() -> QCoro::Task<> { co_await loadChannels(); });
}

void AssistantViewModel::stopLoadChannels()
{
    m_loadScope.reset();
}

void AssistantViewModel::startAsk(const QString& question)
{
    m_scope.launch([this, question]() -> QCoro::Task<> { co_await ask(question); });
}

QCoro::Task<> AssistantViewModel::loadChannels()
{
    const std::shared_ptr<bool> alive = m_alive;
    QList<AssistantChannel> channels;
    try {
        channels = co_await m_service.assistantChannels();
    } catch (const CancelledError&) {
        co_return;
    } catch (const std::exception& e) {
        if (!*alive)
            co_return;
        ErrorReporting::report(e, u"AssistantViewModel.loadChannels"_s);
        setChannelsError(describeException(e));
        setChannelsLoaded(true);
        co_return;
    }
    if (!*alive)
        co_return;
    setChannels(std::move(channels));
    const bool stillListed = m_selectedChannelID && std::any_of(m_channels.cbegin(), m_channels.cend(), [&](const auto& c) {
                                 return c.id == *m_selectedChannelID;
                             });
    if (!stillListed)
        setSelectedChannelID(m_channels.isEmpty() ? std::nullopt : std::optional(m_channels.first().id));
    setChannelsError(std::nullopt);
    setChannelsLoaded(true);
}

QCoro::Task<> AssistantViewModel::ask(std::optional<QString> question)
{
    if (m_isBusy)
        co_return;
    const QString trimmed = question.value_or(QString()).trimmed();
    setBusy(true);
    AssistantMessage asked;
    asked.id = QUuid::createUuid();
    asked.role = AssistantMessage::Role::Agent;
    asked.text = trimmed.isEmpty() ? quickActionText() : trimmed;
    AssistantMessage answer;
    answer.id = QUuid::createUuid();
    answer.role = AssistantMessage::Role::Assistant;
    answer.isLoading = true;
    const QUuid answerId = answer.id;
    setMessages(messages() + QList<AssistantMessage>{asked, answer});

    const std::shared_ptr<bool> alive = m_alive;
    std::optional<QString> failure;
    try {
        QString conversation = m_conversationId;
        std::optional<QString> channel = m_selectedChannelID;
        std::optional<QString> text = trimmed.isEmpty() ? std::nullopt : std::optional(trimmed);
        const AssistantSubmission submission =
            co_await m_service.askAssistant(std::move(conversation), std::move(channel), std::move(text));
        if (!*alive)
            co_return;
        const AssistantResult result = co_await wait(submission.requestId);
        if (!*alive)
            co_return;
        finishAnswer(answerId, [&](AssistantMessage& m) {
            m.isLoading = false;
            m.text = result.answer.value_or(QString());
            m.noInfo = result.noInfo;
            m.references = result.references;
            m.ms = result.ms;
        });
    } catch (const CancelledError&) {
        failure = cancelledText();
    } catch (const std::exception& e) {
        if (*alive)
            ErrorReporting::report(e, u"AssistantViewModel.ask"_s);
        failure = describeException(e);
    }
    // A model dropped by the session cancels its question: the cancellation lands here after it is gone.
    if (!*alive)
        co_return;
    if (failure) {
        finishAnswer(answerId, [&](AssistantMessage& m) {
            m.isLoading = false;
            m.error = failure;
        });
    }
    setBusy(false);
}

QCoro::Task<AssistantResult> AssistantViewModel::wait(QString requestId)
{
    const std::shared_ptr<bool> alive = m_alive;
    std::chrono::milliseconds elapsed = 0ms;
    for (;;) {
        CancelScope::throwIfCancelled();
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
        if (!*alive)
            throw CancelledError();
        if (result && result->status == "done"_L1)
            co_return AssistantResult(*result);
        if (result && result->status == "error"_L1) {
            const std::optional<AssistantResult::Failure>& f = result->error;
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
    if (count != messageCount() || loading != lastIsLoading())
        Q_EMIT messagesChanged();
}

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

void AssistantViewModel::setBusy(bool busy)
{
    if (m_isBusy == busy)
        return;
    m_isBusy = busy;
    Q_EMIT isBusyChanged();
}

void AssistantViewModel::setChannelsError(std::optional<QString> error)
{
    if (m_channelsError == error)
        return;
    m_channelsError = std::move(error);
    Q_EMIT channelsErrorChanged();
}

void AssistantViewModel::setChannelsLoaded(bool loaded)
{
    if (m_channelsLoaded == loaded)
        return;
    m_channelsLoaded = loaded;
    Q_EMIT channelsLoadedChanged();
}

} // namespace marovelle
