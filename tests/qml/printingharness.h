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

private:
    std::unique_ptr<marovelle::fakes::FakePrinter> m_printer;
};
