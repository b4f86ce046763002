// The call engine's side of the call page: building it, the command queue, the start command and the
// page's events.

#include "callengine.h"

#include "foundation/clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace Qt::StringLiterals;

namespace marovelle {

// Builds a page through the factory and starts loading it; m_sipDomain must already be set, since
// the base address comes from it. Without a factory, or when it returns null, m_page stays null
// and run() drops whatever it is given.
void CallEngine::makePage()
{
    std::unique_ptr<CallPage> made = m_pages ? m_pages() : nullptr;
    // Cleared before load(), so commands given from here on wait in m_queued until this page
    // reports loaded.
    m_pageLoaded = false;
    if (!made) {
        m_page = nullptr;
        return;
    }
    // Ownership passes from the unique_ptr to the engine as QObject parent; m_page is only a plain
    // pointer to it.
    CallPage* page = made.release();
    page->setParent(this);
    m_page = page;
    // The signals are connected before load() at the end, so even a page that reports loaded or
    // broken during that call is heard. Each handler compares the page it was bound to with
    // m_page, which makes signals of a replaced page harmless.
    connect(page, &CallPage::loaded, this, [this, page] { pageLoaded(page); });
    connect(page, &CallPage::pageEvent, this, [this, page](const QVariantMap& event) {
        if (page == m_page)
            handle(event);
    });
    connect(page, &CallPage::broken, this, [this, page] { pageBroke(page); });
    QUrl base(u"https://"_s + m_sipDomain, QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty())
        base = QUrl(u"https://localhost"_s);
    page->load(pageDocument, base);
}

// Gives up the current page together with its pending commands, so nothing queued for it can reach
// the next one. Signals are cut first, and deletion is deferred because pageBroke() gets here from
// inside the page's own signal, where deleting the sender at once would crash.
void CallEngine::dropPage()
{
    if (m_page) {
        m_page->disconnect(this);
        m_page->deleteLater();
    }
    m_page = nullptr;
    m_pageLoaded = false;
    m_queued.clear();
}

// Without a page the command is lost; before loading ends it is queued, and afterwards it runs at
// once. The order of calls is kept, which is what puts MV.start ahead of the MV.call that follows
// it.
void CallEngine::run(const QString& command)
{
    if (!m_page)
        return;
    if (m_pageLoaded)
        m_page->run(command);
    else
        m_queued.append(command);
}

void CallEngine::pageLoaded(CallPage* page)
{
    if (page != m_page)
        return;
    m_pageLoaded = true;
    // The queue is emptied before the commands run, so a second loaded signal replays nothing.
    const QStringList commands = std::exchange(m_queued, {});
    for (const QString& command : commands)
        page->run(command);
}

void CallEngine::pageBroke(CallPage* page)
{
    if (page != m_page)
        return;
    // Without scripts or a render process no event will ever come: end the call now, with the network
    // text, instead of a call that stays "connecting" and that later calls only show again.
    dropPage();
    // With the started account forgotten, the next ensureStarted() builds a page and sends
    // MV.start again. Left set, it would return early for the same account and the next MV.call
    // would find no page.
    m_started = false;
    m_startedAccount.reset();
    m_registered = false;
    if (m_phase.isActive())
        finish(CallPhase::failed(CallPhase::message(u"Connection Error"_s, 0)));
}

// Makes the page run this account, and does nothing when it already does. setUp() calls it just
// before MV.call.
void CallEngine::ensureStarted(const PbxCredentials& credentials)
{
    if (m_started && m_startedAccount == credentials)
        return;
    if (!credentials.sipUser || !credentials.password || !credentials.domain || !credentials.wssUrl)
        return;
    // The page runs one account: another one (after a workspace switch or a new password) replaces it.
    stopEngine();
    m_started = true;
    m_startedAccount = credentials;
    // Must come before makePage(), which reads it for the page's address.
    m_sipDomain = *credentials.domain;
    QJsonArray stun;
    for (const QString& server : credentials.stun.value_or(QList<QString>()))
        stun.append(server);
    const QVariantMap payload{{u"wss"_s, *credentials.wssUrl},
                              {u"domain"_s, *credentials.domain},
                              {u"ext"_s, *credentials.sipUser},
                              {u"password"_s, *credentials.password},
                              {u"stun"_s, stun.toVariantList()}};
    // A page is kept while its host equals the PBX domain, so a new password on the same domain
    // only needs another MV.start. Another domain, or an address without a host, needs a freshly
    // loaded document.
    if (!m_page) {
        makePage();
    } else if (m_page->currentUrl().host() != *credentials.domain || m_page->currentUrl().host().isEmpty()) {
        dropPage();
        makePage();
    }
    run(u"MV.start("_s + jsonString(payload) + u')');
}

// Writes a value as a JSON literal to paste into a script statement; quotes and backslashes in the
// text come out escaped, so it stays one argument. Types other than map, list and string give
// null.
QString CallEngine::jsonString(const QVariant& value)
{
    const auto compact = [](const QJsonDocument& document) {
        return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    };
    switch (value.typeId()) {
    case QMetaType::QVariantMap: return compact(QJsonDocument(QJsonObject::fromVariantMap(value.toMap())));
    case QMetaType::QVariantList:
    case QMetaType::QStringList: return compact(QJsonDocument(QJsonArray::fromVariantList(value.toList())));
    case QMetaType::QString: {
        // QJsonDocument takes only an array or object at the top, so the string is wrapped in an
        // array and the brackets are cut off: ["12"] has 6 characters, and mid(1, 4) leaves "12"
        // with its quotes.
        const QString list = compact(QJsonDocument(QJsonArray{value.toString()}));
        return list.mid(1, list.size() - 2);
    }
    default: return u"null"_s;
    }
}

void CallEngine::handle(const QVariantMap& event)
{
    const QVariant topic = event.value(u"t"_s);
    const QVariant state = event.value(u"s"_s);
    if (topic.typeId() != QMetaType::QString || state.typeId() != QMetaType::QString)
        return;
    const QVariant causeValue = event.value(u"cause"_s);
    const QString cause = causeValue.typeId() == QMetaType::QString ? causeValue.toString() : QString();
    // The web channel hands numbers over as doubles: a whole number is a code, anything else is none.
    const QVariant codeValue = event.value(u"code"_s);
    // 486.0 becomes 486, while 486.5, NaN or a missing code stays 0. The 1e9 limit keeps the
    // conversion within int.
    int code = 0;
    if (codeValue.typeId() == QMetaType::Int || codeValue.typeId() == QMetaType::LongLong)
        code = codeValue.toInt();
    else if (codeValue.typeId() == QMetaType::Double && codeValue.toDouble() == std::trunc(codeValue.toDouble())
             && std::abs(codeValue.toDouble()) < 1e9)
        code = int(codeValue.toDouble());

    const QString t = topic.toString();
    const QString s = state.toString();
    // Registration events leave the call phase alone. Only "failed" forgets the account and so
    // forces a new MV.start; after a disconnect the account still counts as started.
    if (t == u"reg"_s) {
        if (s == u"registered"_s) {
            m_registered = true;
        } else if (s == u"failed"_s) {
            m_registered = false;
            m_started = false;
            m_startedAccount.reset();
        } else if (s == u"disconnected"_s || s == u"unregistered"_s) {
            m_registered = false;
        }
        return;
    }
    if (t != u"call"_s)
        return;
    const CallPhase::Kind kind = m_phase.kind();
    // "calling" and "ringing" only move a call forward: a late "calling" after "ringing" changes
    // nothing.
    if (s == u"calling"_s) {
        if (kind == CallPhase::Kind::Connecting)
            setPhase(CallPhase::calling());
    } else if (s == u"ringing"_s) {
        if (kind == CallPhase::Kind::Connecting || kind == CallPhase::Kind::Calling)
            setPhase(CallPhase::ringing());
    } else if (s == u"connected"_s || s == u"answered"_s) {
        // Both states can arrive for one call; the second is skipped so that the start time is not
        // moved.
        if (kind != CallPhase::Kind::Connected) {
            setPhase(CallPhase::connected());
            setConnectedAt(m_clock.now());
        }
    } else if (s == u"ended"_s) {
        finish(CallPhase::ended());
    } else if (s == u"failed"_s) {
        // The account never registered, so it is forgotten and the next call sends MV.start again.
        if (cause == u"registration"_s) {
            m_started = false;
            m_startedAccount.reset();
        }
        finish(CallPhase::failed(CallPhase::message(cause, code)));
    }
}

} // namespace marovelle
