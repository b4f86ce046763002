#pragma once

#include "printerconfig.h"
#include "printoptions.h"
#include "printtransport.h"
#include "receiptdocument.h"
#include "receiptprinter.h"
#include "receiptstore.h"

#include "foundation/clock.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QSettings;

namespace marovelle {

class APIClient;

// The receipt-printing settings of the workspace being worked in: its printers and the default one, the shop
// header, the receipt options, whether this computer takes remote print jobs, and the bookkeeping of automatic
// printing. Loaded from the preferences when a workspace is entered and written back whole on every change,
// as one JSON document under "printers." + the workspace id; an entry that cannot be read counts as none.
//
// It also owns the one print pipeline of the process: every receipt (an order's, a remote job's copy, a test
// page, an automatic print) goes through run(), and a print asked for while another one runs is refused as
// Busy rather than queued.
//
// Setters notify only when the value changed, but the saving ones save on every assignment, so a screen that
// reassigns an unchanged header still writes it.
class PrinterStore : public ReceiptPrinter {
    Q_OBJECT
    Q_PROPERTY(bool useWorkspaceName READ useWorkspaceName WRITE setUseWorkspaceName NOTIFY useWorkspaceNameChanged)
    Q_PROPERTY(bool allowRemotePrint READ allowRemotePrint WRITE setAllowRemotePrint NOTIFY allowRemotePrintChanged)
    Q_PROPERTY(QString workspaceName READ workspaceName NOTIFY workspaceNameChanged)

public:
    // The persisted form. Keys are the field names; "defaultID", "autoSince" and "allowRemotePrint" may be
    // missing, every other key is required.
    struct Saved {
        QList<PrinterConfig> printers;
        std::optional<QString> defaultId;
        ReceiptStore store;
        bool useWorkspaceName = true;
        PrintOptions options;
        QStringList printedIds;
        std::optional<double> autoSince; // seconds since 2001-01-01T00:00:00Z, with fraction
        std::optional<bool> allowRemotePrint;

        bool operator==(const Saved&) const = default;

        static constexpr auto fields()
        {
            return std::tuple{json::field("printers", &Saved::printers),
                              json::field("defaultID", &Saved::defaultId),
                              json::field("store", &Saved::store),
                              json::field("useWorkspaceName", &Saved::useWorkspaceName),
                              json::field("options", &Saved::options),
                              json::field("printedIDs", &Saved::printedIds),
                              json::field("autoSince", &Saved::autoSince),
                              json::field("allowRemotePrint", &Saved::allowRemotePrint)};
        }
    };

    static QString preferencesKey(const QString& workspaceId) { return QStringLiteral("printers.") + workspaceId; }
    static double referenceSeconds(const QDateTime& time);
    static QDateTime fromReferenceSeconds(double seconds);

    explicit PrinterStore(QSettings* preferences, Clock& clock = Clock::system(), QObject* parent = nullptr);

    ~PrinterStore() override;

    // Enters a workspace's settings; the same id again only renames it. No id: the defaults, saved nowhere.
    void use(std::optional<QString> workspaceId, QString workspaceName) override;

    // Where receipts go (default: raw TCP on this store's clock) and how payment QR images are fetched
    // (default: a network access manager of its own). Tests hand their own; both must outlive the store.
    void setTransport(PrintTransport* transport) { m_transport = transport; }
    void setNetwork(QNetworkAccessManager* network) { m_network = network; }

    // The order's receipt on the given printer, else the default one.
    QCoro::Task<PrintOutcome> print(OrderDetail order) override;
    QCoro::Task<PrintOutcome> print(OrderDetail order, std::optional<PrinterConfig> printer);
    // The test page, always on the given printer.
    QCoro::Task<PrintOutcome> printTest(PrinterConfig printer);
    bool isPrinting() const override { return m_printing; }
    std::optional<QString> lastError() const override { return m_lastError; }

    static constexpr std::chrono::milliseconds autoPrintPeriod{8000};
    static constexpr int autoPrintPageSize = 30;
    static constexpr qsizetype maxPrintedIds = 300;
    // Prints newly paid orders of the workspace's first page of orders every 8 s (counted from the end of a
    // pass) while automatic printing is on; ends at once without the right to view orders, else only when
    // cancelled.
    QCoro::Task<> autoPrintLoop(APIClient* api, std::optional<QString> workspaceId, QString workspaceName,
                                bool canViewOrders);

    const QList<PrinterConfig>& printers() const { return m_printers; }
    const std::optional<QString>& defaultId() const { return m_defaultId; }
    void setDefaultId(std::optional<QString> id);
    const ReceiptStore& store() const { return m_store; }
    void setStore(ReceiptStore store);
    bool useWorkspaceName() const { return m_useWorkspaceName; }
    void setUseWorkspaceName(bool use);
    const PrintOptions& options() const { return m_options; }
    // Switching automatic printing on restarts it from now: orders paid while it was off never print.
    void setOptions(PrintOptions options);
    bool allowRemotePrint() const { return m_allowRemotePrint; }
    void setAllowRemotePrint(bool allow);
    const QStringList& printedIds() const { return m_printedIds; }
    const std::optional<QDateTime>& autoSince() const { return m_autoSince; }
    const std::optional<QString>& workspaceId() const { return m_workspaceId; }
    const QString& workspaceName() const { return m_workspaceName; }

    // The printer named by the default id, else the first one.
    std::optional<PrinterConfig> defaultPrinter() const;
    // The header to print: a blank shop name becomes the workspace's name when so chosen.
    ReceiptStore effectiveStore() const;
    // Adds the printer, or replaces the one with its id in place; the first printer becomes the default.
    void upsert(const PrinterConfig& printer);
    // Removes every printer with its id; a removed default passes to the first remaining printer.
    void remove(const PrinterConfig& printer);

Q_SIGNALS:
    void printersChanged();
    void defaultIdChanged();
    void storeChanged();
    void useWorkspaceNameChanged();
    void optionsChanged();
    void allowRemotePrintChanged();
    void workspaceIdChanged();
    void workspaceNameChanged();

private:
    QCoro::Task<PrintOutcome> run(std::optional<PrinterConfig> given, std::function<ReceiptDocument()> build);
    QCoro::Task<QByteArray> receiptBytes(ReceiptDocument doc, PrinterConfig printer);
    QCoro::Task<> autoPrintOnce(APIClient* api, QDateTime since);
    void setPrinting(bool printing);
    void setLastError(std::optional<QString> error);
    Saved load(const std::optional<QString>& workspaceId) const;
    void setPrinters(QList<PrinterConfig> printers);
    void save();

    QSettings* m_preferences;
    Clock& m_clock;
    QList<PrinterConfig> m_printers;
    std::optional<QString> m_defaultId;
    ReceiptStore m_store;
    bool m_useWorkspaceName = true;
    PrintOptions m_options;
    bool m_allowRemotePrint = false;
    QStringList m_printedIds;
    std::optional<QDateTime> m_autoSince;
    std::optional<QString> m_workspaceId;
    QString m_workspaceName;
    bool m_loading = false;
    bool m_printing = false;
    std::optional<QString> m_lastError;
    std::unique_ptr<PrintTransport> m_ownTransport;
    PrintTransport* m_transport = nullptr;
    QNetworkAccessManager* m_network = nullptr;
};

} // namespace marovelle
