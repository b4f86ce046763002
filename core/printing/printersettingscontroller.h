#pragma once

#include "printerconfig.h"
#include "printerlistmodel.h"
#include "printersettingsrules.h"
#include "printoptions.h"
#include "receiptstore.h"

#include "foundation/cancellation.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace marovelle {

class PrinterStore;
class RemotePrintCoordinator;
class WorkspaceContext;

// The printer settings screen's state over the one printer store: every control reads the store and writes
// each change straight into it (the store saves at once), so the screen keeps no copy. Adds the printer
// rows, the test print under way and its result text, and the remote-printing registration on a switch.
//
// Printers cross to QML as maps with the keys id, name, host, port, paper (58 or 80), mode ("image" or
// "text") and cut.
class PrinterSettingsController : public QObject {
    Q_OBJECT
    Q_PROPERTY(marovelle::PrinterListModel* printers READ printers CONSTANT)
    Q_PROPERTY(bool hasPrinters READ hasPrinters NOTIFY printersChanged)
    Q_PROPERTY(bool allowRemotePrint READ allowRemotePrint WRITE setAllowRemotePrint NOTIFY settingsChanged)
    Q_PROPERTY(QString remoteFooter READ remoteFooter NOTIFY settingsChanged)
    Q_PROPERTY(bool autoPrintOnPaid READ autoPrintOnPaid WRITE setAutoPrintOnPaid NOTIFY settingsChanged)
    Q_PROPERTY(QString autoPrintFooter READ autoPrintFooter NOTIFY settingsChanged)
    // The receipt switches (hideHeader, hideDiscount, orderNumberAtEnd, printPaymentQr, useOrderTime):
    // set with setOption().
    Q_PROPERTY(marovelle::PrintOptions flags READ flags NOTIFY settingsChanged)
    Q_PROPERTY(QStringList hiddenPriceKinds READ hiddenPriceKinds NOTIFY settingsChanged)
    Q_PROPERTY(QString originsText READ originsText WRITE setOriginsText NOTIFY settingsChanged)
    Q_PROPERTY(bool useWorkspaceName READ useWorkspaceName WRITE setUseWorkspaceName NOTIFY settingsChanged)
    // name, address, phone, footer: set with setShopField().
    Q_PROPERTY(marovelle::ReceiptStore shop READ shop NOTIFY settingsChanged)
    Q_PROPERTY(QString workspaceFooter READ workspaceFooter NOTIFY settingsChanged)
    Q_PROPERTY(QString testingId READ testingId NOTIFY testingChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    explicit PrinterSettingsController(QObject* parent = nullptr);
    ~PrinterSettingsController() override;

    // Enters the session's workspace in the store (what the screen does when it appears).
    void attach(WorkspaceContext& session, PrinterStore& store, RemotePrintCoordinator* coordinator);

    PrinterListModel* printers() { return &m_printers; }
    bool hasPrinters() const { return m_printers.rowCount() > 0; }
    bool allowRemotePrint() const;
    void setAllowRemotePrint(bool allow);
    QString remoteFooter() const;
    bool autoPrintOnPaid() const;
    void setAutoPrintOnPaid(bool on);
    QString autoPrintFooter() const;
    PrintOptions flags() const;
    Q_INVOKABLE void setOption(const QString& key, bool on);
    QStringList hiddenPriceKinds() const;
    Q_INVOKABLE void setPriceHidden(const QString& kind, bool hidden);
    QString originsText() const;
    void setOriginsText(const QString& text);
    bool useWorkspaceName() const;
    void setUseWorkspaceName(bool use);
    ReceiptStore shop() const;
    Q_INVOKABLE void setShopField(const QString& key, const QString& value);
    QString workspaceFooter() const;
    QString testingId() const { return m_testingId; }
    QString message() const { return m_message; }
    Q_INVOKABLE void clearMessage();

    // The printers' sheet.
    Q_INVOKABLE QVariantMap newPrinter() const;
    Q_INVOKABLE QVariantMap printer(const QString& id) const;
    Q_INVOKABLE bool canSave(const QVariantMap& printer, const QString& portText) const;
    Q_INVOKABLE QString hostProblem(const QString& host) const { return printerSettings::hostProblem(host); }
    Q_INVOKABLE void save(const QVariantMap& printer, const QString& portText);
    Q_INVOKABLE void remove(const QVariantMap& printer);
    Q_INVOKABLE void removeById(const QString& id);
    // A test page on the printer; the result text lands in message.
    Q_INVOKABLE void test(const QString& id);

    static QVariantMap toMap(const PrinterConfig& printer);
    static PrinterConfig fromMap(const QVariantMap& map);

Q_SIGNALS:
    void printersChanged();
    void settingsChanged();
    void testingChanged();
    void messageChanged();

private:
    void refreshRows();
    void setMessage(const QString& message);

    WorkspaceContext* m_session = nullptr;
    PrinterStore* m_store = nullptr;
    RemotePrintCoordinator* m_coordinator = nullptr;
    PrinterListModel m_printers;
    QString m_testingId;
    QString m_message;
    CancelScope m_scope;
};

} // namespace marovelle
