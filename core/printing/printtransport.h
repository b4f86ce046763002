#pragma once

#include "printerconfig.h"

#include <QByteArray>
#include <QCoroTask>

namespace marovelle {

// Delivers one finished ESC/POS byte stream to one printer. Fails with PrintError.
class PrintTransport {
public:
    virtual ~PrintTransport() = default;
    virtual QCoro::Task<> send(QByteArray data, PrinterConfig printer) = 0;
};

} // namespace marovelle
