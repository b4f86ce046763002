/*
 * Keeps one list of calls and derives the three groups and the waiting count from it. A changed
 * reload or a successful claim goes through itemsWereChanged, which refills the row models before
 * it signals. The start methods run the coroutines in m_scope and turn a result into a signal,
 * while a failure ends in the error text. The setters signal only when the value really differs.
 */
#include "callsviewmodel.h"

#include "api/apierror.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

CallsViewModel::CallsViewModel(std::shared_ptr<CallsService> service, QObject* parent)
    : QObject(parent), m_service(std::move(service))
{
}

CallsViewModel::~CallsViewModel() = default;

QList<CallLogItem> CallsViewModel::waiting() const
{
    QList<CallLogItem> rows;
    std::copy_if(m_items.cbegin(), m_items.cend(), std::back_inserter(rows),
                 [](const CallLogItem& c) { return c.status == CallLogStatus::Waiting; });
    // The stable sort leaves calls with the same createdAt in the service's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CallLogItem& a, const CallLogItem& b) { return a.createdAt < b.createdAt; });
    return rows;
}

QList<CallLogItem> CallsViewModel::inProgress() const
{
    QList<CallLogItem> rows;
    std::copy_if(m_items.cbegin(), m_items.cend(), std::back_inserter(rows), [](const CallLogItem& c) {
        return c.status == CallLogStatus::InProgress && !c.isOutgoing();
    });
    return rows;
}

QList<CallLogItem> CallsViewModel::history() const
{
    QList<CallLogItem> rows;
    std::copy_if(m_items.cbegin(), m_items.cend(), std::back_inserter(rows), [](const CallLogItem& c) {
        return c.status == CallLogStatus::Completed || c.status == CallLogStatus::Unsupported || c.isOutgoing();
    });
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CallLogItem& a, const CallLogItem& b) { return a.createdAt > b.createdAt; });
    return rows;
}

int CallsViewModel::waitingCount() const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(),
                             [](const CallLogItem& c) { return c.status == CallLogStatus::Waiting; }));
}

QCoro::Task<> CallsViewModel::reload()
{
    const quint64 turn = ++m_reloads;
    // Loading is shown only while there are no rows, so a reload behind a filled list does not
    // raise the flag.
    setIsLoading(m_items.isEmpty());
    try {
        const QList<CallLogItem> reply = co_await m_service->calls(std::nullopt, limit);
        // A reload started after this one answers for the log as it stood later: an older answer that
        // arrives after it would bring back what had changed.
        if (turn != m_reloads)
            co_return;
        setItems(reply);
        setErrorMessage(std::nullopt);
        setLoadedOnce(true);
    } catch (const Error& e) {
        // With reloads 1 and 2 under way m_reloads is 2, so a failure of the first is dropped
        // here. It leaves isLoading alone too, since the second is still running and clears it.
        if (turn != m_reloads)
            co_return;
        // A failed reload over existing rows keeps them and leaves the error text as it was;
        // loadedOnce is not set by a failure either.
        if (m_items.isEmpty())
            setErrorMessage(e.message());
    }
    setIsLoading(false);
}

QCoro::Task<std::optional<ClaimedCall>> CallsViewModel::claim(CallLogItem call)
{
    // C++ does not allow co_await inside a catch handler, so the text is carried out of it and the
    // reload follows below.
    QString failure;
    try {
        const ClaimedCall claimed = co_await m_service->answerCall(call.id);
        // The list may have been replaced during the await, so the call is looked up again by id.
        // If it has gone, the claim still counts as a success.
        const auto found = std::find_if(m_items.begin(), m_items.end(),
                                        [&](const CallLogItem& item) { return item.id == call.id; });
        if (found != m_items.end()) {
            found->status = CallLogStatus::InProgress;
            itemsWereChanged();
        }
        co_return claimed;
    } catch (const Error& e) {
        failure = e.message();
    }
    // The reload has to come before the text is set: a successful one clears the error message and
    // would wipe out the refusal.
    co_await reload();
    setErrorMessage(failure);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QUrl>> CallsViewModel::recordingURL(CallLogItem call)
{
    try {
        co_return co_await m_service->recordingURL(call.id);
    } catch (const APIError& e) {
        setErrorMessage(e.status() == 404
                            ? u"Cuộc gọi này chưa có ghi âm (có thể đang được xử lý, thử lại sau ít phút)."_s
                            : e.message());
    } catch (const Error& e) {
        setErrorMessage(e.message());
    }
    co_return std::nullopt;
}

void CallsViewModel::startReload()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await reload(); });
}

void CallsViewModel::startClaim(const QString& callId)
{
    m_scope.launch([this, call = itemOrStub(callId)]() -> QCoro::Task<> {
        if (const std::optional<ClaimedCall> taken = co_await claim(call))
            Q_EMIT claimed(*taken);
    });
}

void CallsViewModel::startRecordingURL(const QString& callId)
{
    m_scope.launch([this, call = itemOrStub(callId)]() -> QCoro::Task<> {
        if (const std::optional<QUrl> url = co_await recordingURL(call))
            Q_EMIT recordingReady(call.id, *url);
    });
}

CallLogItem CallsViewModel::itemOrStub(const QString& callId) const
{
    for (const CallLogItem& item : m_items) {
        if (item.id == callId)
            return item;
    }
    // A call that has left the list can still be asked for, because claim and recordingURL send
    // the service nothing but the id.
    CallLogItem stub;
    stub.id = callId;
    return stub;
}

void CallsViewModel::setItems(const QList<CallLogItem>& items)
{
    if (items == m_items)
        return;
    m_items = items;
    itemsWereChanged();
}

void CallsViewModel::itemsWereChanged()
{
    // The row models are filled before itemsChanged goes out, so a listener finds them in step
    // with items().
    m_waiting.setRows(waiting());
    m_inProgress.setRows(inProgress());
    m_history.setRows(history());
    Q_EMIT itemsChanged();
    // m_waitingCount holds the last count announced. Going from 3 waiting calls to 2 signals; a
    // change in the history alone does not.
    const int count = waitingCount();
    if (count != m_waitingCount) {
        m_waitingCount = count;
        Q_EMIT waitingCountChanged();
    }
}

void CallsViewModel::setErrorMessage(std::optional<QString> text)
{
    if (text == m_errorMessage)
        return;
    m_errorMessage = std::move(text);
    Q_EMIT errorMessageChanged();
}

void CallsViewModel::setIsLoading(bool value)
{
    if (value == m_isLoading)
        return;
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void CallsViewModel::setLoadedOnce(bool value)
{
    if (value == m_loadedOnce)
        return;
    m_loadedOnce = value;
    Q_EMIT loadedOnceChanged();
}

} // namespace marovelle
