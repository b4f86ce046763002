/*
 * Signs the session harness in with demo data or with hostile text that points at a second local
 * fake service, the listener. signInHostile starts the listener and records where the refusal
 * count stands. Afterwards listenerPaths tells what reached the listener, and refusedAddresses
 * tells what the offline network factory turned away since that mark.
 */
#include "sessionharness.h"

#include "engine/offlinenetworkfactory.h"
#include "fakes/demo/demochatstore.h"
#include "fakes/demo/demoseed.h"
#include "fakes/hostiletext.h"
#include "engine/engineservices.h"
#include "printing/printerstore.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using marovelle::fakes::FakeService;
using marovelle::fakes::HostileText;

namespace {

HostileText hostileText(const FakeService& listener)
{
    return HostileText(listener.baseUrl().resolved(QUrl(u"/x"_s)));
}

} // namespace

bool SessionHarness::signInHostile()
{
    if (!m_listener) {
        m_listener = std::make_unique<FakeService>();
        m_listener->start();
    }
    m_listener->clearRequests();
    if (const OfflineNetworkFactory* network = OfflineNetworkFactory::of(qmlEngine(this)))
        m_refusedMark = network->refusals().count;
    // The flag is up just for this signIn call and lowered again, so a later plain sign-in doesn't
    // inherit it.
    m_hostileNext = true;
    const bool ready = signIn(QString(), u"ws-own"_s);
    m_hostileNext = false;
    return ready;
}

bool SessionHarness::signInDemo()
{
    m_demoNext = true;
    const bool ready = signIn(QString(), u"ws-own"_s);
    m_demoNext = false;
    if (m_engineServices) {
        // The engine's store, as the printer settings screen makes it (printingtypes.h).
        if (!m_engineServices->printerStore)
            m_engineServices->printerStore = new marovelle::PrinterStore(nullptr, marovelle::Clock::system(), m_engineServices);
        m_engineServices->printer = m_engineServices->printerStore;
    }
    return ready;
}

// Needs the listener, which it dereferences unchecked, so signInHostile has to have made it. The
// demo seed goes in first and the hostile text is installed on the same service after it.
void SessionHarness::installHostileData()
{
    m_demoChats = marovelle::fakes::DemoSeed::installService(m_service);
    hostileText(*m_listener).installOn(m_service);
}

QString SessionHarness::hostile(const QString& text) const
{
    return m_listener ? hostileText(*m_listener).wrap(text) : text;
}

QString SessionHarness::listenerUrl(const QString& path) const
{
    return m_listener ? m_listener->baseUrl().resolved(QUrl(path)).toString() : QString();
}

QStringList SessionHarness::listenerPaths() const
{
    QStringList paths;
    if (m_listener) {
        for (const auto& request : m_listener->requests())
            paths.append(QString::fromUtf8(request.path));
    }
    return paths;
}

QStringList SessionHarness::refusedAddresses() const
{
    const OfflineNetworkFactory* network = OfflineNetworkFactory::of(qmlEngine(this));
    if (!network)
        return {};
    const OfflineNetworkFactory::Refusals refused = network->refusals();
    // The factory's list of last refusals can be shorter than its running count. With a count of
    // 12, a mark of 9 and 2 addresses kept, min(3, 2) takes 2, which keeps sliced() within the
    // list.
    const qsizetype since = std::min<qint64>(refused.count - m_refusedMark, refused.last.size());
    QStringList addresses;
    for (const QUrl& url : refused.last.sliced(refused.last.size() - since))
        addresses.append(url.toString());
    return addresses;
}
