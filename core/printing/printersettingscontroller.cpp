/*
 * Stands between the settings screen and the printer store. Settings are read from the store on
 * each call, and a change copies the stored options or shop details, alters one part and writes
 * the whole back; the store's signals then come out as settingsChanged. attach() has to run first:
 * until then getters return defaults and setters do nothing. Printers cross to the screen as maps,
 * while the list model holds rows rebuilt from the store. Registering with the service and test
 * printing run as coroutines in one scope.
 */
#include "printersettingscontroller.h"

#include "printersettingsrules.h"
#include "printerstore.h"
#include "remoteprintcoordinator.h"

#include "workspace/workspacecontext.h"

using namespace Qt::StringLiterals;

namespace marovelle {

PrinterSettingsController::PrinterSettingsController(QObject* parent) : QObject(parent), m_printers(this) {}

PrinterSettingsController::~PrinterSettingsController() = default;

// Keeps plain pointers and takes no ownership, so the session and store must outlive their use
// here. The coordinator may be null: the remote-print choice is then stored but not sent to the
// service.
void PrinterSettingsController::attach(WorkspaceContext& session, PrinterStore& store, RemotePrintCoordinator* coordinator)
{
    m_session = &session;
    m_store = &store;
    m_coordinator = coordinator;
    const auto changed = [this] { Q_EMIT settingsChanged(); };
    // These signals must share one signature, because the braced list has a single element type.
    for (auto signal : {&PrinterStore::defaultIdChanged, &PrinterStore::storeChanged,
                        &PrinterStore::useWorkspaceNameChanged, &PrinterStore::optionsChanged,
                        &PrinterStore::allowRemotePrintChanged, &PrinterStore::workspaceNameChanged})
        connect(&store, signal, this, changed);
    // Rows are rebuilt before settingsChanged goes out, so whoever listens to it finds the new
    // list.
    connect(&store, &PrinterStore::printersChanged, this, [this] {
        refreshRows();
        Q_EMIT settingsChanged();
    });
    // A second connection for this signal: the one above announces the change, this one moves the
    // default mark.
    connect(&store, &PrinterStore::defaultIdChanged, this, &PrinterSettingsController::refreshRows);

    const std::optional<Workspace>& workspace = session.workspace();
    // Comes after the connections, so signals raised by the switch are heard. The explicit refresh
    // and signal below cover a store that raises none.
    store.use(workspace ? std::optional(workspace->id) : std::nullopt, workspace ? workspace->name : QString());
    refreshRows();
    Q_EMIT settingsChanged();
}

void PrinterSettingsController::refreshRows()
{
    if (!m_store)
        return;
    const std::optional<PrinterConfig> fallback = m_store->defaultPrinter();
    QList<PrinterRow> rows;
    // The mark is set by matching ids; without a default printer no row gets it.
    for (const PrinterConfig& printer : m_store->printers())
        rows.append({printer, fallback && fallback->id == printer.id});
    // Must be read before setRows(), to be compared with the state after it.
    const bool had = hasPrinters();
    m_printers.setRows(rows);
    // Going from two printers to one passes by the second test, from one to none by the first. An
    // empty list that was already empty stays silent.
    if (had != hasPrinters() || !rows.isEmpty())
        Q_EMIT printersChanged();
}

bool PrinterSettingsController::allowRemotePrint() const
{
    return m_store && m_store->allowRemotePrint();
}

void PrinterSettingsController::setAllowRemotePrint(bool allow)
{
    if (!m_store)
        return;
    m_store->setAllowRemotePrint(allow);
    // The choice is already stored here; without a coordinator or a signed-in session it simply
    // stays local.
    if (!m_coordinator || !m_session || !m_session->isSignedIn())
        return;
    // Each change tells the service at once, whether or not the registration before it has finished.
    m_scope.launch([coordinator = m_coordinator, api = &m_session->api(), allow]() -> QCoro::Task<> {
        // Uses the captured value instead of reading the store again, so each call sends its own
        // choice even if the switch is flipped meanwhile.
        co_await coordinator->sync(api, allow);
    });
}

QString PrinterSettingsController::remoteFooter() const
{
    return printerSettings::remoteFooter(allowRemotePrint(), m_store && m_store->defaultPrinter());
}

bool PrinterSettingsController::autoPrintOnPaid() const
{
    return m_store && m_store->options().autoPrintOnPaid;
}

void PrinterSettingsController::setAutoPrintOnPaid(bool on)
{
    // The key must match a branch of setOption() exactly, or the change is silently dropped.
    setOption(u"autoPrintOnPaid"_s, on);
}

QString PrinterSettingsController::autoPrintFooter() const
{
    return printerSettings::autoPrintFooter(autoPrintOnPaid());
}

PrintOptions PrinterSettingsController::flags() const
{
    return m_store ? m_store->options() : PrintOptions();
}

void PrinterSettingsController::setOption(const QString& key, bool on)
{
    if (!m_store)
        return;
    // setOptions() takes the whole set, so the copy carries the other flags and the price lists
    // along unchanged.
    PrintOptions options = m_store->options();
    if (key == "hideHeader"_L1)
        options.hideHeader = on;
    else if (key == "hideDiscount"_L1)
        options.hideDiscount = on;
    else if (key == "orderNumberAtEnd"_L1)
        options.orderNumberAtEnd = on;
    else if (key == "printPaymentQr"_L1)
        options.printPaymentQr = on;
    else if (key == "useOrderTime"_L1)
        options.useOrderTime = on;
    else if (key == "autoPrintOnPaid"_L1)
        options.autoPrintOnPaid = on;
    else
        return;
    m_store->setOptions(std::move(options));
}

QStringList PrinterSettingsController::hiddenPriceKinds() const
{
    return m_store ? m_store->options().hidePriceOrderTypes : QStringList();
}

void PrinterSettingsController::setPriceHidden(const QString& kind, bool hidden)
{
    if (!m_store)
        return;
    // Two writes, as the switch does: the kind leaves the list, and comes back at its end when switched on.
    PrintOptions options = m_store->options();
    options.hidePriceOrderTypes = printerSettings::toggledKind(options.hidePriceOrderTypes, kind, false);
    // Copied, not moved, because the second write below still needs the options. Hiding A in the
    // list A, B stores B first, then B, A.
    m_store->setOptions(options);
    if (hidden) {
        options.hidePriceOrderTypes = printerSettings::toggledKind(options.hidePriceOrderTypes, kind, true);
        m_store->setOptions(std::move(options));
    }
}

QString PrinterSettingsController::originsText() const
{
    return m_store ? printerSettings::originsText(m_store->options().hidePriceOrigins) : QString();
}

void PrinterSettingsController::setOriginsText(const QString& text)
{
    if (!m_store)
        return;
    PrintOptions options = m_store->options();
    // The parsed text replaces the old list as a whole; nothing is merged.
    options.hidePriceOrigins = printerSettings::parseOrigins(text);
    m_store->setOptions(std::move(options));
}

bool PrinterSettingsController::useWorkspaceName() const
{
    // True without a store, unlike the other switches.
    return !m_store || m_store->useWorkspaceName();
}

void PrinterSettingsController::setUseWorkspaceName(bool use)
{
    if (m_store)
        m_store->setUseWorkspaceName(use);
}

ReceiptStore PrinterSettingsController::shop() const
{
    return m_store ? m_store->store() : ReceiptStore();
}

void PrinterSettingsController::setShopField(const QString& key, const QString& value)
{
    if (!m_store)
        return;
    // An unknown key returns before the write, leaving the stored shop details untouched.
    ReceiptStore store = m_store->store();
    if (key == "name"_L1)
        store.name = value;
    else if (key == "address"_L1)
        store.address = value;
    else if (key == "phone"_L1)
        store.phone = value;
    else if (key == "footer"_L1)
        store.footer = value;
    else
        return;
    m_store->setStore(std::move(store));
}

QString PrinterSettingsController::workspaceFooter() const
{
    const QString name = m_session && m_session->workspace() ? m_session->workspace()->name : QString();
    return u"Lưu trên thiết bị này, riêng cho workspace «"_s + name + u"»."_s;
}

void PrinterSettingsController::setMessage(const QString& message)
{
    // Setting the same text again raises no signal; clearMessage() in between makes a repeated
    // result count as a change.
    if (m_message == message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
}

void PrinterSettingsController::clearMessage()
{
    setMessage({});
}

// The inverse of fromMap(): the keys and the "text" / "image" and 58 / 80 values must stay in
// step, since removing and testing send a printer through both.
QVariantMap PrinterSettingsController::toMap(const PrinterConfig& printer)
{
    return {{u"id"_s, printer.id},
            {u"name"_s, printer.name},
            {u"host"_s, printer.host},
            {u"port"_s, printer.port},
            {u"paper"_s, printer.paper == PaperWidth::mm58 ? 58 : 80},
            {u"mode"_s, printer.mode == PrintMode::Text ? u"text"_s : u"image"_s},
            {u"cut"_s, printer.cut}};
}

// Tolerates an incomplete map: a missing port becomes 9100, a missing cut true, any paper but 58
// becomes 80 mm and any mode but "text" becomes image.
PrinterConfig PrinterSettingsController::fromMap(const QVariantMap& map)
{
    PrinterConfig printer;
    printer.id = map.value(u"id"_s).toString();
    printer.name = map.value(u"name"_s).toString();
    printer.host = map.value(u"host"_s).toString();
    printer.port = map.value(u"port"_s, 9100).toInt();
    printer.paper = map.value(u"paper"_s).toInt() == 58 ? PaperWidth::mm58 : PaperWidth::mm80;
    printer.mode = map.value(u"mode"_s).toString() == "text"_L1 ? PrintMode::Text : PrintMode::Image;
    printer.cut = map.value(u"cut"_s, true).toBool();
    return printer;
}

QVariantMap PrinterSettingsController::newPrinter() const
{
    return toMap(printerSettings::newPrinter());
}

// An empty map means not found; removeById() and test() rely on that.
QVariantMap PrinterSettingsController::printer(const QString& id) const
{
    if (m_store) {
        for (const PrinterConfig& printer : m_store->printers()) {
            if (printer.id == id)
                return toMap(printer);
        }
    }
    return {};
}

// The port arrives as typed text beside the map, so it is judged before it has become a number.
bool PrinterSettingsController::canSave(const QVariantMap& printer, const QString& portText) const
{
    return printerSettings::canSave(fromMap(printer), portText);
}

void PrinterSettingsController::save(const QVariantMap& printer, const QString& portText)
{
    // Checks again, so a call with invalid input changes nothing even if the screen did not ask
    // canSave() first.
    if (m_store && canSave(printer, portText))
        m_store->upsert(printerSettings::saved(fromMap(printer), portText));
}

void PrinterSettingsController::remove(const QVariantMap& printer)
{
    if (m_store)
        m_store->remove(fromMap(printer));
}

void PrinterSettingsController::removeById(const QString& id)
{
    const QVariantMap found = printer(id);
    if (!found.isEmpty())
        remove(found);
}

void PrinterSettingsController::test(const QString& id)
{
    const QVariantMap found = printer(id);
    // A non-empty m_testingId marks a test under way; a second request is ignored until it ends.
    if (!m_store || found.isEmpty() || !m_testingId.isEmpty())
        return;
    const PrinterConfig target = fromMap(found);
    // Set before the launch, so the guard above already holds while the coroutine waits for the
    // printer.
    m_testingId = target.id;
    Q_EMIT testingChanged();
    m_scope.launch([this, target]() -> QCoro::Task<> {
        PrinterConfig copy = target; // named: GCC 12 destroys a temporary inside co_await twice
        const ReceiptPrinter::PrintOutcome outcome = co_await m_store->printTest(std::move(copy));
        switch (outcome) {
        case ReceiptPrinter::PrintOutcome::Sent:
            setMessage(u"Đã gửi phiếu in thử tới "_s + target.name + u'.');
            break;
        case ReceiptPrinter::PrintOutcome::Busy:
            // Another print holds the printer: an older failure text would describe something else.
            setMessage(u"In thất bại"_s);
            break;
        case ReceiptPrinter::PrintOutcome::Failed:
            // Read as soon as the print has returned, before another print can replace the stored
            // error.
            setMessage(m_store->lastErrorText());
            break;
        }
        // Cleared after the message is set, so a listener to testingChanged already finds the
        // result.
        m_testingId.clear();
        Q_EMIT testingChanged();
    });
}

} // namespace marovelle
