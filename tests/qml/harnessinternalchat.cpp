// The internal chat's part of the session harness: the store on the fake service, the list model, the
// realtime hub the chat screens sleep on, a tapped notification and the error reports.

#include "sessionharness.h"
#include "harnessinternalchat.h"

#include "engine/engineservices.h"
#include "fakes/corereplies.h"
#include "fakes/internalchatstore.h"
#include "fakes/reportcapture.h"
#include "foundation/cancellation.h"
#include "internalchat/apiinternalchatservice.h"
#include "internalchat/internalchatlistviewmodel.h"
#include "push/pushrouter.h"
#include "foundation/filelistcache.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QColor>
#include <QImage>
#include <QQmlEngine>

using namespace Qt::StringLiterals;
using namespace marovelle;

// One loop asleep on the hub. The hub's list and the suspended coroutine share it; the timer
// belongs to it, and done is what resumes the loop.
struct HarnessHub::Sleeper {
    std::chrono::milliseconds duration;
    QList<RealtimeTopic> topics;
    Suspension::Completion done;
    std::unique_ptr<CancelScope> timer;
};

HarnessHub::~HarnessHub()
{
    // Whoever still sleeps is let go: its loop is cancelled with its screen. Its timer goes now, while the clock
    // it sleeps on is still there: the sleeper itself goes only when its loop resumes, later.
    const auto sleepers = m_sleepers;
    // Loops over a copy, because finish takes each sleeper out of m_sleepers.
    for (const auto& sleeper : sleepers) {
        sleeper->timer.reset();
        finish(sleeper);
    }
}

// The start callback drops its completion, so nothing can complete this wait: run stays suspended
// until its task is cancelled, and no connection is opened.
QCoro::Task<> HarnessHub::run(APIClient*)
{
    Suspension untilCancelled([](Suspension::Completion) {}, {});
    co_await untilCancelled;
}

// Ends in one of three ways: the clock reaches the duration, wake names one of the topics, or the
// calling task is cancelled. A task that is already cancelled throws here, before a sleeper is
// listed.
QCoro::Task<> HarnessHub::sleep(std::chrono::milliseconds duration, QList<RealtimeTopic> topics)
{
    CancelScope::throwIfCancelled();
    auto sleeper = std::make_shared<Sleeper>();
    sleeper->duration = duration;
    sleeper->topics = std::move(topics);
    std::weak_ptr<Sleeper> weak = sleeper;
    Suspension wait(
        [this, sleeper](Suspension::Completion done) {
            sleeper->done = std::move(done);
            sleeper->timer = std::make_unique<CancelScope>();
            m_sleepers.append(sleeper);
            // Weak because the sleeper owns this timer: a strong pointer in the timer's own task
            // would make a cycle and keep both alive.
            std::weak_ptr<Sleeper> timed = sleeper;
            sleeper->timer->launch([this, timed, clock = &m_clock, duration = sleeper->duration]() -> QCoro::Task<> {
                co_await clock->sleep(duration);
                if (auto alive = timed.lock())
                    finish(alive);
            });
        },
        [this, weak] {
            // Cancelled: the loop resumes later, maybe once the harness and its clock are gone; the timer on
            // that clock goes now.
            if (auto sleeper = weak.lock()) {
                // Unlisting it first means a later wake or finish no longer finds this sleeper, so
                // its completion isn't called from there.
                m_sleepers.removeAll(sleeper);
                sleeper->timer.reset();
            }
        });
    co_await wait;
}

// Being in m_sleepers is the mark of a sleeper not yet resumed. Timer, wake and destructor can all
// get here for the same one; the first call removes it and the next finds nothing to remove and
// returns, so done runs at most once.
void HarnessHub::finish(const std::shared_ptr<Sleeper>& sleeper)
{
    if (!m_sleepers.removeAll(sleeper))
        return;
    // Moved to a local before the call, so the sleeper no longer holds the completion while the
    // resumed loop runs.
    Suspension::Completion done = std::move(sleeper->done);
    if (done)
        done();
}

void HarnessHub::wake(RealtimeTopic topic)
{
    // The copy matters for more than the removals in finish: a resumed loop may go straight back
    // to sleep, and that new sleeper lands in m_sleepers but not in this copy, so one wake doesn't
    // rouse it twice.
    const auto sleepers = m_sleepers;
    for (const auto& sleeper : sleepers) {
        if (sleeper->topics.contains(topic))
            finish(sleeper);
    }
}

QList<std::chrono::milliseconds> HarnessHub::sleeping() const
{
    QList<std::chrono::milliseconds> durations;
    for (const auto& sleeper : m_sleepers)
        durations.append(sleeper->duration);
    return durations;
}

// Installs the store with four colleagues and hands the harness's clock, cache and hub to the
// engine's main view services. It needs m_engineServices to be set already, and the methods below
// that use m_internal need this call first.
void SessionHarness::serveInternalChat()
{
    m_internal = fakes::InternalChatStore::install(m_service, fakes::CoreReplies::userId());
    const QString shop = u"ws-own"_s;
    m_internal->addUser(shop, {u"u-lan"_s, u"Nguyễn Thị Lan"_s, u"lan@tiembanh.vn"_s, std::nullopt});
    m_internal->addUser(shop, {u"u-minh"_s, u"Trần Văn Minh"_s, u"minh@tiembanh.vn"_s, std::nullopt});
    m_internal->addUser(shop, {u"u-thu"_s, u"Lê Thu"_s, u"thu@tiembanh.vn"_s, std::nullopt});
    m_internal->addUser(shop, {u"u-dung"_s, u"Đặng Dũng"_s, u"dung.kho@tiembanh.vn"_s, std::nullopt});
    // The store asks the harness clock for the time at each use, so a test that moves the clock
    // moves the store's time too.
    m_internal->setClock([this] { return m_clock.now(); });
    if (!m_hub)
        m_hub = std::make_unique<HarnessHub>(m_clock);
    // The hub is kept if there is one already, so its state is put back to disconnected here.
    m_hub->setConnected(false);
    MainViewServices services;
    services.clock = &m_clock;
    services.cache = m_cache.get();
    services.realtime = m_hub.get();
    m_engineServices->mainView = services;
    // The last test's capture goes first: its destructor uninstalls whatever sink is installed then.
    m_reports.reset();
    m_reports = std::make_unique<fakes::ReportCapture>();
}

// The signed-in user always comes first, as admin, and memberIds join as plain members. An empty
// name is passed on as no name at all, not as an empty string.
QString SessionHarness::addInternalChat(const QString& type, const QString& name, const QStringList& memberIds)
{
    QList<QPair<QString, QString>> members{{fakes::CoreReplies::userId(), u"admin"_s}};
    for (const QString& id : memberIds)
        members.append({id, u"member"_s});
    return m_internal->addChat(u"ws-own"_s, type, name.isEmpty() ? std::nullopt : std::optional<QString>(name),
                               members);
}

// Posts count messages and returns the id of the last. Without content they are numbered: a count
// of 3 gives "Tin 1", "Tin 2" and "Tin 3". With content each one has the same text. A count of 0
// posts nothing and returns a null string.
QString SessionHarness::postInternal(const QString& chatId, const QString& senderId, int count,
                                     const QString& content, const QStringList& mentions)
{
    QString last;
    for (int i = 1; i <= count; ++i) {
        const QString text = content.isEmpty() ? u"Tin %1"_s.arg(i) : content;
        last = m_internal->post(chatId, senderId, text, QList<QString>(mentions.begin(), mentions.end())).id;
    }
    return last;
}

// The reminder is due 60 seconds ahead on the harness clock, but fire is called on it at once, so
// the test needn't advance the time. The id returned is that of fire's result, not the reminder's.
QString SessionHarness::fireInternalReminder(const QString& chatId, const QString& creatorId, const QString& title)
{
    InternalReminder reminder;
    reminder.createdBy = creatorId;
    reminder.title = title;
    reminder.firstAt = m_clock.now().addSecs(60);
    reminder.repeatRule = ReminderRepeat::once();
    reminder.enabled = true;
    return m_internal->fire(chatId, m_internal->addReminder(chatId, reminder).id).id;
}

QString SessionHarness::replyInternal(const QString& chatId, const QString& senderId, const QString& content,
                                     const QString& quotedId)
{
    InternalMessage::Reply quoted;
    quoted.messageId = quotedId;
    // The quote's sender and preview are copied from the quoted message. If the chat has no
    // message with that id, the quote carries the id alone.
    for (const InternalMessage& message : m_internal->messagesOf(chatId)) {
        if (message.id == quotedId) {
            quoted.senderId = message.senderId;
            quoted.preview = message.content;
        }
    }
    InternalMessage reply;
    reply.senderId = senderId;
    reply.type = u"text"_s;
    reply.content = content;
    reply.replyTo = quoted;
    return m_internal->add(chatId, std::move(reply)).id;
}

// Any status but 0 makes sends in every chat answer with that status and an error message,
// bypassing the store, so nothing is added to it. Status 0 routes sends to the store again.
void SessionHarness::failInternalSends(int status)
{
    const QString path = u"/api/internal-chats/*/messages"_s;
    if (status == 0) {
        m_service.onRequest("POST", path, [store = m_internal](const fakes::RecordedRequest& request) {
            return store->send(request);
        });
        return;
    }
    m_service.on("POST", path, fakes::FakeReply::json(status, R"({"message":"Gửi không được"})"));
}

void SessionHarness::markInternalRead(const QString& chatId)
{
    m_internal->markRead(chatId, fakes::CoreReplies::userId());
}

void SessionHarness::setInternalPageSize(int size)
{
    m_internal->setPageSize(size);
}

// Makes a new view model on each call and keeps it in m_internalLists, then reloads it before
// handing it to QML.
QObject* SessionHarness::internalChatList()
{
    auto service = std::make_shared<APIInternalChatService>(m_session->api());
    m_internalLists.push_back(std::make_unique<InternalChatListViewModel>(service, nullptr, std::nullopt));
    InternalChatListViewModel* list = m_internalLists.back().get();
    // Kept here: a parentless object handed to QML from an invokable would otherwise be the collector's.
    QQmlEngine::setObjectOwnership(list, QQmlEngine::CppOwnership);
    bool done = false;
    CancelScope scope;
    scope.launch([list, &done]() -> QCoro::Task<> {
        co_await list->reload();
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    // The reload needs the event loop for its replies, so events are pumped until it is done.
    // After 10 seconds the wait gives up and the list is returned as it stands, loaded or not.
    while (!done && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return list;
}

void SessionHarness::setHubConnected(bool connected)
{
    if (m_hub)
        m_hub->setConnected(connected);
}

void SessionHarness::wakeHub(const QString& topic)
{
    // Any topic other than "conversations" wakes the internal chat's sleepers, a misspelt one
    // included.
    if (m_hub)
        m_hub->wake(topic == u"conversations"_s ? RealtimeTopic::Conversations : RealtimeTopic::InternalChat);
}

// Durations are in milliseconds, as requested when each sleep began, not the time left.
QVariantList SessionHarness::hubSleeps() const
{
    QVariantList durations;
    if (m_hub) {
        for (const std::chrono::milliseconds duration : m_hub->sleeping())
            durations.append(qint64(duration.count()));
    }
    return durations;
}

void SessionHarness::openInternalChatNotification(const QString& chatId)
{
    m_session->pushRouter().setPendingInternalChatId(chatId);
}

// Having no pending chat and having an empty id look the same to the test: both give an empty
// string.
QString SessionHarness::pendingInternalChat() const
{
    return m_session->pushRouter().pendingInternalChatId().value_or(QString());
}

QStringList SessionHarness::internalReports() const
{
    QStringList out;
    if (!m_reports)
        return out;
    for (const fakes::ReportCapture::Entry& entry : m_reports->entries()) {
        QString line = entry.message;
        for (auto it = entry.extras.cbegin(); it != entry.extras.cend(); ++it) {
            // Leaves out the "where" extra and appends the others to the message. An entry
            // "Failed" with status 500 and a "where" becomes "Failed status=500".
            if (it.key() != u"where"_s)
                line += u" "_s + it.key() + u"="_s + it.value();
        }
        out.append(line);
    }
    return out;
}

QUrl SessionHarness::writePicture(const QString& name, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(240, 180, 60));
    const QString path = m_folder.filePath(name);
    picture.save(path, "PNG");
    return QUrl::fromLocalFile(path);
}

// Resizing sets the length without writing the content, so a test for a size limit gets a large
// file quickly. If the file can't be opened the URL is returned all the same.
QUrl SessionHarness::writeSparseFile(const QString& name, qint64 size)
{
    const QString path = m_folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.resize(size);
    return QUrl::fromLocalFile(path);
}
