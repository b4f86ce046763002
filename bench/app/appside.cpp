// The measured app: the real application object (MarovelleApp) and its window, as main() makes them, signed
// in from a session saved in the keyring, against the bench's service on loopback. Steps run in order and
// every figure goes up to the bench's process as a line (probe.h).

#include "benchservice.h"
#include "probe.h"
#include "sides.h"

#include "conversations/chatviewmodel.h"
#include "conversations/messagelistmodel.h"
#include "fakes/memorysecretstore.h"
#include "identity/restidentityclient.h"
#include "media/imagememory.h"
#include "media/mediadiskcache.h"
#include "monitoring/monitoring.h"
#include "root/marovelleapp.h"

#include <QAbstractItemModel>
#include <QDirIterator>
#include <QMetaEnum>
#include <QQmlAbstractUrlInterceptor>
#include <QSet>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace Qt::StringLiterals;

namespace marovelle::bench {

namespace {

QQuickItem* findItem(QQuickItem* item, const std::function<bool(QQuickItem*)>& wanted)
{
    if (!item)
        return nullptr;
    if (wanted(item))
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, wanted))
            return found;
    }
    return nullptr;
}

void collectItems(QQuickItem* item, const char* className, QList<QQuickItem*>& found)
{
    if (item->inherits(className))
        found.append(item);
    for (QQuickItem* child : item->childItems())
        collectItems(child, className, found);
}

QQuickItem* named(QQuickItem* root, const QString& objectName)
{
    return findItem(root, [&](QQuickItem* item) { return item->objectName() == objectName; });
}

class AppRun {
public:
    AppRun(QQuickWindow& window, FrameClock& frames, const Sizes& sizes)
        : m_window(window), m_frames(frames), m_sizes(sizes)
    {
    }

    bool inbox(qint64 spawned)
    {
        m_conversations = named(m_window.contentItem(), u"conversationList"_s);
        const int wanted = std::min(m_sizes.conversations, 20); // the inbox's first page
        const double painted = m_frames.waitForPainted(
            [&] {
                if (!m_conversations)
                    m_conversations = named(m_window.contentItem(), u"conversationList"_s);
                return m_conversations && m_conversations->property("count").toInt() >= wanted;
            },
            spawned, 60000);
        if (painted < 0)
            return fail("the inbox never listed its conversations");
        report(u"start.inbox_painted"_s, painted);
        report(u"layout.inbox_width"_s, m_conversations->width());
        QQuickItem* screen = named(m_window.contentItem(), u"inboxScreen"_s);
        m_inbox = screen ? screen->property("controller").value<QObject*>() : nullptr;
        if (!m_inbox)
            return fail("no inbox controller");
        return answerPushPrimer();
    }

    // A new profile is asked once whether to allow notifications, in a sheet over the whole window; the user
    // answers "Để sau" before working (nothing beneath a modal sheet takes input).
    bool answerPushPrimer()
    {
        QPointer<QObject> primer;
        require(
            [&] {
                for (QObject* object : m_window.findChildren<QObject*>(u"pushPrimerPopup"_s)) {
                    if (object->property("opened").toBool())
                        primer = object;
                }
                return primer != nullptr;
            },
            u"start: the notifications sheet never showed"_s);
        QPointer<QQuickItem> later;
        require(
            [&] {
                later = named(m_window.contentItem(), u"laterButton"_s);
                return later != nullptr;
            },
            u"start: the notifications sheet has no \"Để sau\""_s);
        postStep(later, [later] { QMetaObject::invokeMethod(later, "clicked"); });
        require([&] { return !primer || !primer->property("visible").toBool(); },
                u"start: the notifications sheet stayed open"_s);
        return true;
    }

    // Opens a conversation as a tap on its row does; returns the milliseconds until the chat was painted
    // with messages, or a negative number.
    // The phases of the frame that showed it are added to `phases` when given.
    double open(const QString& id, FrameClock::Phases* phases = nullptr)
    {
        const qint64 since = monotonicNs();
        postStep(m_inbox, [inbox = m_inbox, id] { call(inbox, "open", Q_ARG(QString, id)); });
        QPointer<QQuickItem> list; // found once: the search walks the whole window
        const double painted = m_frames.waitForPainted(
            [&] {
                if (!list)
                    list = messageList(id);
                return list && list->property("count").toInt() > 0;
            },
            since, 30000);
        if (phases && painted >= 0)
            m_frames.addLastPhases(since, *phases);
        return painted;
    }

    QQuickItem* chatView(const QString& id) const
    {
        return findItem(m_window.contentItem(), [&](QQuickItem* item) {
            return item->objectName() == u"chatView"_s && item->property("conversationId").toString() == id;
        });
    }
    QQuickItem* messageList(const QString& id) const
    {
        QQuickItem* view = chatView(id);
        return view ? view->property("list").value<QQuickItem*>() : nullptr;
    }
    ChatViewModel* model(const QString& id) const
    {
        QQuickItem* view = chatView(id);
        return view ? view->property("model").value<ChatViewModel*>() : nullptr;
    }
    bool waitLoaded(const QString& id)
    {
        return waitUntil([&] {
            ChatViewModel* chat = model(id);
            return chat && !chat->isLoading() && !chat->messages().isEmpty();
        });
    }

    bool opens()
    {
        // The first open of each fills the list cache (the chats are "cached" from then on).
        for (int which = 0; which < 2; ++which) {
            if (open(BenchService::cachedChat(which)) < 0 || !waitLoaded(BenchService::cachedChat(which)))
                return fail("a chat did not open");
        }
        std::vector<double> times;
        qint64 made = 0;
        FrameClock::Phases phases;
        for (int round = 0; round < m_sizes.openRounds; ++round) {
            for (int which = 0; which < 2; ++which) {
                const QString id = BenchService::cachedChat(which);
                const qint64 before = objectsMade();
                const double painted = open(id, &phases);
                if (painted < 0 || !waitLoaded(id))
                    return fail("a cached chat did not open");
                made += objectsMade() - before;
                times.push_back(painted);
            }
        }
        report(u"open.p50"_s, percentile(times, 0.50));
        report(u"open.p99"_s, percentile(times, 0.99));
        report(u"open.objects_made"_s, double(made) / double(std::max<size_t>(times.size(), 1)));
        reportPhases(u"open"_s, phases);
        return true;
    }

    bool scroll()
    {
        const QString id = BenchService::longChat();
        if (open(id) < 0 || !waitLoaded(id))
            return fail("the long chat did not open");
        ChatViewModel* chat = model(id);
        // A chat opened from the cache (the inbox prefetched it) learns of its older pages with its first
        // refresh: the user waits for "Tải tin cũ hơn" to show.
        if (!waitUntil([&] { return chat->hasOlder(); }))
            return fail("the long chat never learnt of its older pages");
        // Every older page, as "Tải tin cũ hơn" loads them, until the whole chat is listed.
        const qint64 loading = monotonicNs();
        while (chat->hasOlder()) {
            const qsizetype shown = chat->messages().size();
            postStep(chat, [chat] { chat->startLoadOlder(); });
            if (!waitUntil([&] {
                    return !chat->isLoadingOlder() && (chat->messages().size() > shown || !chat->hasOlder());
                }))
                return fail("an older page never came");
        }
        report(u"scroll.load_all_pages"_s, double(monotonicNs() - loading) / 1e6);
        report(u"scroll.messages"_s, double(chat->messages().size()));

        QQuickItem* view = chatView(id);
        QQuickItem* list = messageList(id);
        // The width a message's text may take, for the floor to wrap its rows alike.
        QQuickItem* bubble = findItem(list, [](QQuickItem* item) { return item->property("maxColumnWidth").isValid(); });
        if (!bubble)
            return fail("no message row to read the text's width from");
        report(u"layout.chat_text_width"_s, bubble->property("maxColumnWidth").toReal());
        // A user who scrolls up stops the list from following its end.
        postStep(list, [view, list] {
            write(view, "followsEnd", false);
            call(list, "positionViewAtBeginning");
        });
        m_frames.nextFrame();
        m_frames.nextFrame();
        scrollToEnd(list, m_frames, 4 * int(chat->messages().size()) + 100, u"scroll"_s);
        return true;
    }

    bool burst()
    {
        const QString id = BenchService::longChat();
        QQuickItem* view = chatView(id);
        ChatViewModel* chat = model(id);
        auto* rows = view->property("controller").value<QObject*>()->property("rows").value<QAbstractItemModel*>();
        int resets = 0;
        const auto count = [&resets] { ++resets; };
        QObject::connect(rows, &QAbstractItemModel::modelAboutToBeReset, &m_window, count);
        QObject::connect(chat->messageModel(), &QAbstractItemModel::modelAboutToBeReset, &m_window, count);
        // The list's own scroll to its end, which follows the end from then on.
        postStep(view, [area = messageList(id)->parentItem()] { call(area, "scrollToBottom"); });
        m_frames.nextFrame();

        const QString last = u"%1-new%2"_s.arg(id).arg(m_sizes.burstMessages);
        const auto arrived = [&] {
            int n = 0;
            for (const Message& message : chat->messages())
                n += message.id.startsWith(id + u"-new"_s) ? 1 : 0;
            return n;
        };
        m_frames.setContinuous(true);
        sendLine("@burst " + id.toUtf8() + ' ' + QByteArray::number(m_sizes.burstMessages) + ' '
                 + QByteArray::number(m_sizes.burstPerSecond));
        const QByteArray answer = waitForLine();
        // The last message reaches the chat with the refresh that its announcement wakes; a burst as long
        // again is the most it may take.
        const int settleMs = std::max(3000, 1000 * m_sizes.burstMessages / std::max(m_sizes.burstPerSecond, 1));
        const bool complete = waitUntil(
            [&] {
                const QList<Message>& messages = chat->messages();
                return std::any_of(messages.crbegin(), messages.crend(), [&](const Message& m) { return m.id == last; });
            },
            settleMs);
        m_frames.setContinuous(false);
        const std::vector<double> gaps = m_frames.takeGaps();
        if (answer != "@burst-done")
            return fail("the burst did not run");
        report(u"burst.arrived"_s, arrived());
        report(u"burst.complete"_s, complete ? 1 : 0);
        report(u"burst.resets"_s, resets);
        report(u"burst.p99"_s, percentile(gaps, 0.99));
        report(u"burst.longest"_s, percentile(gaps, 1.0));
        QObject::disconnect(rows, nullptr, &m_window, nullptr);
        QObject::disconnect(chat->messageModel(), nullptr, &m_window, nullptr);
        return true;
    }

    bool pictures()
    {
        // The picture chats come after the first page of the inbox: scroll the list until they are there.
        const int wanted = std::min(m_sizes.conversations, 3 + m_sizes.pictureChats);
        QObject* inboxModel = m_inbox->property("model").value<QObject*>();
        auto* conversations = inboxModel->property("conversations").value<QAbstractItemModel*>();
        require(
            [&] {
                if (conversations->rowCount() >= wanted || !inboxModel->property("hasMore").toBool())
                    return true;
                postStep(m_conversations, [list = m_conversations] { call(list, "positionViewAtEnd"); });
                m_frames.nextFrame();
                return false;
            },
            u"the inbox never listed the picture chats"_s, 30000);
        const qint64 before = ImageMemory::shared().totalCost();
        for (int n = 1; n <= m_sizes.pictureChats; ++n) {
            const QString id = BenchService::pictureChat(n);
            if (open(id) < 0 || !waitLoaded(id))
                return fail("a picture chat did not open");
            // Until every picture on screen has come (or failed).
            require(
                [&] {
                    QList<QQuickItem*> images;
                    collectItems(chatView(id), "CachedImage", images);
                    for (QQuickItem* image : images) {
                        if (image->isVisible() && !image->property("source").toUrl().isEmpty()
                            && image->property("phase").toInt() == 0)
                            return false;
                    }
                    return true;
                },
                u"the pictures of %1 never came"_s.arg(id), 20000);
            m_frames.nextFrame();
        }
        report(u"pictures.cache_mb"_s, double(ImageMemory::shared().totalCost()) / (1024.0 * 1024.0));
        report(u"pictures.cache_growth_mb"_s, double(ImageMemory::shared().totalCost() - before) / (1024.0 * 1024.0));
        report(u"pictures.cache_limit_mb"_s, double(ImageMemory::shared().costLimit()) / (1024.0 * 1024.0));
        report(u"pictures.cached_images"_s, ImageMemory::shared().count());
        report(u"pictures.largest_kb"_s, double(ImageMemory::shared().largestCost()) / 1024.0);
        // What a bubble may keep of one picture: the most it draws (240 × 320 points) at the screen's ratio.
        const double ratio = m_window.effectiveDevicePixelRatio();
        report(u"pictures.drawn_limit_kb"_s, 240 * ratio * 320 * ratio * 4 / 1024.0);
        return true;
    }

    // The "Nội bộ" tab: its two chats opened in turn as the list's taps do (each once before, so that both are
    // cached), then the long chat with every older page, scrolled half a screen per frame; the figures under
    // "internal_open" and "internal_scroll".
    bool internalChats(const QStringList& ids)
    {
        chooseTab("InternalChat");
        QPointer<QQuickItem> screen;
        require(
            [&] {
                if (!screen)
                    screen = named(m_window.contentItem(), u"internalChatsView"_s);
                return screen && screen->isVisible();
            },
            u"the internal chats never showed"_s);
        QObject* chats = screen->property("controller").value<QObject*>();
        const auto view = [&](const QString& id) {
            return findItem(m_window.contentItem(), [&](QQuickItem* item) {
                return item->objectName() == u"internalChatView"_s && item->property("chatId").toString() == id
                       && item->isVisible();
            });
        };
        const auto listOf = [&](const QString& id) -> QQuickItem* {
            QQuickItem* chat = view(id);
            QQuickItem* area = chat ? chat->property("messageList").value<QQuickItem*>() : nullptr;
            return area ? area->property("list").value<QQuickItem*>() : nullptr;
        };
        const auto modelOf = [&](const QString& id) -> QObject* {
            QQuickItem* chat = view(id);
            return chat ? chat->property("model").value<QObject*>() : nullptr;
        };
        const auto open = [&](const QString& id) {
            const qint64 since = monotonicNs();
            postStep(chats, [chats, id] { call(chats, "tap", Q_ARG(QString, id)); });
            QPointer<QQuickItem> list;
            const double painted = m_frames.waitForPainted(
                [&] {
                    if (!list)
                        list = listOf(id);
                    return list && list->property("count").toInt() > 0;
                },
                since, 30000);
            if (painted < 0)
                failStep(u"the internal chat %1 did not open"_s.arg(id));
            require(
                [&] {
                    QObject* model = modelOf(id);
                    return model && !model->property("isLoading").toBool();
                },
                u"the internal chat %1 never loaded"_s.arg(id));
            return painted;
        };
        open(ids[0]);
        open(ids[1]);
        std::vector<double> times;
        qint64 made = 0;
        for (int round = 0; round < m_sizes.openRounds; ++round) {
            for (int which = 0; which < 2; ++which) {
                const qint64 before = objectsMade();
                times.push_back(open(ids[which]));
                made += objectsMade() - before;
            }
        }
        report(u"internal_open.p50"_s, percentile(times, 0.50));
        report(u"internal_open.p99"_s, percentile(times, 0.99));
        report(u"internal_open.objects_made"_s, double(made) / double(std::max<size_t>(times.size(), 1)));

        const QString longId = ids[2];
        open(longId);
        QObject* model = modelOf(longId);
        while (model->property("hasOlder").toBool()) {
            const int shown = listOf(longId)->property("count").toInt();
            postStep(model, [model] { call(model, "startLoadOlder"); });
            require(
                [&] {
                    return !model->property("isLoadingOlder").toBool()
                           && (listOf(longId)->property("count").toInt() > shown || !model->property("hasOlder").toBool());
                },
                u"an older page of the internal chat never came"_s);
        }
        QQuickItem* list = listOf(longId);
        report(u"internal_scroll.rows"_s, list->property("count").toDouble());
        QQuickItem* bubble = findItem(list, [](QQuickItem* item) { return item->property("maxColumnWidth").isValid(); });
        if (!bubble)
            return fail("no internal message row to read the text's width from");
        report(u"layout.internal_text_width"_s, bubble->property("maxColumnWidth").toReal());
        write(list->parentItem(), "followsEnd", false);
        scrollFromTop(list, 4 * list->property("count").toInt() + 100, u"internal_scroll"_s);
        return true;
    }

    // A list of the shop's records on its tab: the tab chosen as the sidebar does, every page loaded (the list
    // asks for the next page as its end comes into view), then scrolled from the top half a screen per frame
    // to its end; the figures under `step`, and the width of its rows for the floor.
    bool records(const char* tab, const QString& listName, int expected, const QString& step)
    {
        chooseTab(tab);
        QPointer<QQuickItem> list;
        require(
            [&] {
                if (!list)
                    list = named(m_window.contentItem(), listName);
                return list && list->isVisible() && list->property("count").toInt() > 0;
            },
            step + u": the list never showed"_s);
        require(
            [&] {
                if (list->property("count").toInt() >= expected)
                    return true;
                postStep(list, [list] { call(list, "positionViewAtEnd"); });
                m_frames.nextFrame();
                return false;
            },
            step + u": the list never listed every record"_s, 120000);
        report(u"layout."_s + step + u"_width"_s, list->width());
        scrollFromTop(list, 4 * expected + 100, step);
        return true;
    }

private:
    // The tab chosen as the sidebar chooses it.
    void chooseTab(const char* tab)
    {
        QObject* main = nullptr;
        for (QObject* object : m_window.findChildren<QObject*>()) {
            if (object->inherits("marovelle::MainViewController"))
                main = object;
        }
        if (!main)
            failStep(u"no main view controller"_s);
        const QMetaEnum tabs = main->metaObject()->enumerator(main->metaObject()->indexOfEnumerator("Tab"));
        const int value = tabs.keyToValue(tab);
        if (value < 0)
            failStep(u"the main view has no tab %1"_s.arg(QLatin1String(tab)));
        postStep(main, [main, value] { write(main, "tab", value); });
    }

    // From the top of `list` to its end, half a screen per frame (at most `limit` frames); the frames' figures
    // under `step`.
    void scrollFromTop(QQuickItem* list, int limit, const QString& step)
    {
        postStep(list, [list] { call(list, "positionViewAtBeginning"); });
        m_frames.nextFrame();
        m_frames.nextFrame();
        scrollToEnd(list, m_frames, limit, step);
    }

    [[noreturn]] bool fail(const char* what) { failStep(QString::fromUtf8(what)); }

    QQuickWindow& m_window;
    FrameClock& m_frames;
    Sizes m_sizes;
    QQuickItem* m_conversations = nullptr;
    QObject* m_inbox = nullptr;
};

// Every QML file the engine loads goes through its URL interceptors: the app's own files compiled up to a moment
// (Qt's controls and styles are the floor's as much as the app's).
class QmlFilesLoaded final : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl& url, DataType type) override
    {
        if (type == QmlFile && url.path().startsWith(u"/qt/qml/Marovelle/"_s) && url.path().endsWith(u".qml"_s))
            m_files.insert(url);
        return url;
    }
    qsizetype count() const { return m_files.size(); }
    QStringList names() const
    {
        QStringList list;
        for (const QUrl& url : m_files)
            list.append(url.path());
        list.sort();
        return list;
    }

private:
    QSet<QUrl> m_files;
};

// The QML files of the app's module, as its resources hold them.
qsizetype qmlFilesInApp()
{
    qsizetype count = 0;
    QDirIterator files(u":/qt/qml/Marovelle"_s, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        ++count;
    }
    return count;
}

} // namespace

int runApp(int argc, char** argv, qint64 spawned)
{
    countObjects();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"Marovelle"_s);
    QGuiApplication::setOrganizationName(u"Marovelle"_s);
    const Sizes sizes = Sizes::fromArguments(QCoreApplication::arguments());

    // The keyring of a user who signed in before.
    fakes::MemorySecretStore keyring;
    keyring.entries.insert(RestIdentityClient::secretKey(),
                           QByteArray::fromBase64(qgetenv("MAROVELLE_BENCH_SESSION")));
    MarovelleApp marovelle(MarovelleApp::Bundle{QUrl(qEnvironmentVariable("MAROVELLE_BENCH_API")),
                                                qEnvironmentVariable("MAROVELLE_BENCH_IDENTITY"),
                                                MonitoringConfig{}, MediaDiskCache::defaultDirectory(), &keyring,
                                                std::nullopt});

    QQmlApplicationEngine engine;
    QmlFilesLoaded qmlFiles;
    engine.addUrlInterceptor(&qmlFiles);
    const FirstWindow first(engine, spawned);
    if (!marovelle.showWindow(engine) || !first.frames())
        return 1;
    FrameClock* const frames = first.frames();
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!waitUntil([&] { return first.firstFrameMs() >= 0; }))
        return 1;
    report(u"start.first_frame"_s, first.firstFrameMs());

    AppRun run(*window, *frames, sizes);
    if (!run.inbox(spawned))
        return 1;
    report(u"start.qml_files"_s, double(qmlFiles.count()));
    if (qEnvironmentVariableIsSet("MAROVELLE_BENCH_QML_FILES"))
        std::fprintf(stderr, "compiled before the inbox: %s\n", qPrintable(qmlFiles.names().join(u' ')));
    report(u"start.qml_files_in_app"_s, double(qmlFilesInApp()));
    settle(*frames);
    reportStep(u"start"_s);
    if (!run.opens())
        return 1;
    settle(*frames);
    reportStep(u"opens"_s);
    if (!run.scroll())
        return 1;
    settle(*frames);
    reportStep(u"scroll"_s);
    if (!run.burst())
        return 1;
    settle(*frames);
    reportStep(u"burst"_s);
    if (!run.pictures())
        return 1;
    settle(*frames);
    reportStep(u"pictures"_s);
    run.internalChats(qEnvironmentVariable("MAROVELLE_BENCH_INTERNAL").split(u','));
    settle(*frames);
    run.records("Orders", u"orderList"_s, sizes.orders, u"orders"_s);
    settle(*frames);
    run.records("Customers", u"customerList"_s, sizes.customers, u"customers"_s);
    settle(*frames);
    sendLine("@done");
    return 0;
}

} // namespace marovelle::bench
