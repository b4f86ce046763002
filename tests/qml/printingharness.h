#pragma once

#include "fakes/fakeprinter.h"

#include <QObject>
#include <QQmlEngine>

#include <memory>

// Receipt printers on loopback for the printing screens: one that reads every receipt, and a port that
// refuses connections.
class PrintingHarness : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The port of the reading printer, made on the first ask.
    Q_INVOKABLE int printerPort();
    Q_INVOKABLE static int refusedPort();
    // How many receipts the reading printer got so far.
    Q_INVOKABLE int receipts() const;
    // The text lines of the last whole receipt, decoded as the printer prints them; none before one came.
    Q_INVOKABLE QStringList lastReceiptLines() const;
    // A text as a text receipt prints it: Vietnamese folded to ASCII.
    Q_INVOKABLE static QString asciiFold(const QString& text);

private:
    std::unique_ptr<marovelle::fakes::FakePrinter> m_printer;
};
