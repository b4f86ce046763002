/*
 * Keeps one workspace's printing settings in memory and mirrors them to the preferences. use()
 * switches workspace: it loads the stored document and passes it through the same setters the
 * screens call, with m_loading holding back their writes. Outside a load, a change ends in save(),
 * which writes the whole state under the current workspace id. Without an id or preferences the
 * settings still work in memory but are not stored.
 */
#include "printerstore.h"

#include "lanprinttransport.h"

#include "foundation/trimming.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QSettings>

#include <cmath>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPrinterStore, "marovelle.printing.store")

namespace marovelle {

namespace {

// 2001-01-01T00:00:00Z, the epoch of the stored "autoSince".
constexpr qint64 kReferenceEpochMs = 978'307'200'000;

} // namespace

double PrinterStore::referenceSeconds(const QDateTime& time)
{
    // Milliseconds survive as the fraction: 978307201500 ms becomes 1.5.
    return double(time.toMSecsSinceEpoch() - kReferenceEpochMs) / 1000.0;
}

QDateTime PrinterStore::fromReferenceSeconds(double seconds)
{
    // Rounding restores the exact millisecond when the double lies slightly below it; plain
    // truncation would lose one. The seconds must be finite, which load() checks before the value
    // gets here.
    return QDateTime::fromMSecsSinceEpoch(kReferenceEpochMs + qint64(std::llround(seconds * 1000.0)), QTimeZone::utc());
}

// m_ownTransport is declared before m_transport, so it already exists when its pointer is taken.
// The network manager is a child of the store and is deleted with it.
PrinterStore::PrinterStore(QSettings* preferences, Clock& clock, QObject* parent)
    : ReceiptPrinter(parent), m_preferences(preferences), m_clock(clock),
      m_ownTransport(std::make_unique<LanPrintTransport>(clock)), m_transport(m_ownTransport.get()),
      m_network(new QNetworkAccessManager(this))
{
}

PrinterStore::~PrinterStore() = default;

// All or nothing: one unreadable field gives up the printers and the header too, and the caller
// gets plain defaults. The stored entry itself is left alone until the next save() replaces it.
PrinterStore::Saved PrinterStore::load(const std::optional<QString>& workspaceId) const
{
    Saved defaults;
    if (!workspaceId || !m_preferences)
        return defaults;
    const QVariant stored = m_preferences->value(preferencesKey(*workspaceId));
    // The type is tested because toByteArray() would also convert other values, such as a string,
    // which save() never writes.
    if (!stored.isValid() || stored.typeId() != QMetaType::QByteArray)
        return defaults;
    try {
        Saved saved = json::decode<Saved>(stored.toByteArray(), json::Keys::FieldNames);
        if (saved.autoSince && !std::isfinite(*saved.autoSince))
            return defaults;
        return saved;
    } catch (const DecodingError&) {
        qCDebug(lcPrinterStore) << "unreadable printer settings, using the defaults";
        return defaults;
    }
}

void PrinterStore::use(std::optional<QString> workspaceId, QString workspaceName)
{
    // Handled before the id is compared, so that a renamed workspace gets its new name without its
    // settings being loaded again.
    if (m_workspaceName != workspaceName) {
        m_workspaceName = std::move(workspaceName);
        Q_EMIT workspaceNameChanged();
    }
    if (workspaceId == m_workspaceId)
        return;
    m_workspaceId = std::move(workspaceId);
    Q_EMIT workspaceIdChanged();

    // The setters below each call save(). Without this flag the first of them would write a mix
    // under the new id: the new printers with the previous workspace's header and options.
    m_loading = true;
    Saved saved = load(m_workspaceId);
    setPrinters(std::move(saved.printers));
    setDefaultId(std::move(saved.defaultId));
    setStore(std::move(saved.store));
    setUseWorkspaceName(saved.useWorkspaceName);
    setOptions(std::move(saved.options));
    m_printedIds = std::move(saved.printedIds);
    // Must follow setOptions(), which sets m_autoSince to the current time when the loaded options
    // have automatic printing on and the previous ones had it off. The stored start replaces that
    // time here.
    m_autoSince = saved.autoSince ? std::optional(fromReferenceSeconds(*saved.autoSince)) : std::nullopt;
    setAllowRemotePrint(saved.allowRemotePrint.value_or(false));
    m_loading = false;
}

// Does not save, unlike the other setters: upsert() and remove() first settle the default id, then
// write both together.
void PrinterStore::setPrinters(QList<PrinterConfig> printers)
{
    if (m_printers == printers)
        return;
    m_printers = std::move(printers);
    Q_EMIT printersChanged();
}

void PrinterStore::setDefaultId(std::optional<QString> id)
{
    if (m_defaultId != id) {
        m_defaultId = std::move(id);
        Q_EMIT defaultIdChanged();
    }
    // Saves even for an unchanged id, which upsert() and remove() rely on to get their new printer
    // list written.
    save();
}

void PrinterStore::setStore(ReceiptStore store)
{
    if (m_store != store) {
        m_store = std::move(store);
        Q_EMIT storeChanged();
    }
    save();
}

void PrinterStore::setUseWorkspaceName(bool use)
{
    if (m_useWorkspaceName != use) {
        m_useWorkspaceName = use;
        Q_EMIT useWorkspaceNameChanged();
    }
    save();
}

void PrinterStore::setOptions(PrintOptions options)
{
    // Compared before m_options is overwritten. Only a change from off to on counts, so altering
    // another option while printing is on keeps the start time.
    const bool switchedOn = options.autoPrintOnPaid && !m_options.autoPrintOnPaid;
    if (m_options != options) {
        m_options = std::move(options);
        Q_EMIT optionsChanged();
    }
    if (switchedOn)
        m_autoSince = m_clock.now();
    save();
}

void PrinterStore::setAllowRemotePrint(bool allow)
{
    if (m_allowRemotePrint != allow) {
        m_allowRemotePrint = allow;
        Q_EMIT allowRemotePrintChanged();
    }
    save();
}

std::optional<PrinterConfig> PrinterStore::defaultPrinter() const
{
    // An id that matches no stored printer falls through to the first one and is itself left
    // unchanged.
    if (m_defaultId) {
        for (const PrinterConfig& printer : m_printers) {
            if (printer.id == *m_defaultId)
                return printer;
        }
    }
    if (m_printers.isEmpty())
        return std::nullopt;
    return m_printers.first();
}

ReceiptStore PrinterStore::effectiveStore() const
{
    // Works on a copy, so the workspace's name is never saved as the shop's own.
    ReceiptStore store = m_store;
    if (m_useWorkspaceName && trimBlanks(store.name).isEmpty())
        store.name = m_workspaceName;
    return store;
}

void PrinterStore::upsert(const PrinterConfig& given)
{
    const PrinterConfig printer = given; // the caller may hand one of the stored printers (see remove)
    QList<PrinterConfig> printers = m_printers;
    const auto existing = std::find_if(printers.begin(), printers.end(),
                                       [&](const PrinterConfig& p) { return p.id == printer.id; });
    if (existing != printers.end())
        *existing = printer;
    else
        printers.append(printer);
    setPrinters(std::move(printers));
    // A sole printer becomes the default even if the default id names another one. Both branches
    // save, so a replaced printer is written too.
    if (!m_defaultId || m_printers.size() == 1)
        setDefaultId(printer.id);
    else
        save();
}

void PrinterStore::remove(const PrinterConfig& printer)
{
    // A copy: the caller may hand one of the stored printers, which the new list frees.
    const QString id = printer.id;
    QList<PrinterConfig> printers = m_printers;
    printers.removeIf([&](const PrinterConfig& p) { return p.id == id; });
    setPrinters(std::move(printers));
    // m_printers is already the shortened list here: removing A from A, B with A as default makes
    // B the default, and removing the last printer clears it.
    if (m_defaultId == id)
        setDefaultId(m_printers.isEmpty() ? std::nullopt : std::optional(m_printers.first().id));
    else
        save();
}

void PrinterStore::save()
{
    if (m_loading || !m_workspaceId || !m_preferences)
        return;
    // Filled by position, so the order must match the fields of Saved.
    Saved saved{m_printers,
                m_defaultId,
                m_store,
                m_useWorkspaceName,
                m_options,
                m_printedIds,
                m_autoSince ? std::optional(referenceSeconds(*m_autoSince)) : std::nullopt,
                m_allowRemotePrint};
    QByteArray bytes;
    try {
        bytes = json::encode(saved, json::Keys::FieldNames);
    } catch (const json::EncodingError&) {
        return; // the previous entry stays
    }
    m_preferences->setValue(preferencesKey(*m_workspaceId), bytes);
}

} // namespace marovelle
