#pragma once

#include "orders/orderdetail.h"

#include <QCoroTask>
#include <QObject>

#include <optional>

namespace marovelle {

// What a screen needs to print one order's receipt: the selected workspace's printer settings, its default
// printer, a busy flag shared by every print of the process (automatic and remote ones too) and the text of
// the last failure. The printer store is the implementation; an app without it prints through NoReceiptPrinter.
class ReceiptPrinter : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool printing READ isPrinting NOTIFY printingChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)

public:
    enum class PrintOutcome {
        Sent,   // the receipt reached the printer
        Failed, // lastError says why
        Busy,   // another print was running; lastError is left as it was
    };

    using QObject::QObject;

    // Loads the workspace's saved printer settings (none: no workspace selected) and remembers its name.
    virtual void use(std::optional<QString> workspaceId, QString workspaceName) = 0;
    // Prints the order's receipt on the workspace's default printer. Never throws but for cancellation.
    virtual QCoro::Task<PrintOutcome> print(OrderDetail order) = 0;
    virtual bool isPrinting() const = 0;
    virtual std::optional<QString> lastError() const = 0;
    QString lastErrorText() const { return lastError().value_or(QString()); }

Q_SIGNALS:
    void printingChanged();
    void lastErrorChanged();
};

// The printing of an app that has no printer store: a store without printers, whose every print fails
// with the text that sends the member to the printer settings.
class NoReceiptPrinter final : public ReceiptPrinter {
    Q_OBJECT

public:
    using ReceiptPrinter::ReceiptPrinter;

    static QString noPrinterText();

    void use(std::optional<QString> workspaceId, QString workspaceName) override;
    QCoro::Task<PrintOutcome> print(OrderDetail order) override;
    bool isPrinting() const override { return false; }
    std::optional<QString> lastError() const override { return m_lastError; }

private:
    std::optional<QString> m_lastError;
};

} // namespace marovelle
