/*
 * Gives QML tests a receipt printer that is created only when its port is first asked for; the
 * receipt calls read that printer's recorded connections, while the other helpers work without it.
 */
#include "printingharness.h"

#include "fakes/escposdecoder.h"
#include "printing/escposbuilder.h"

using marovelle::fakes::FakePrinter;

int PrintingHarness::printerPort()
{
    if (!m_printer)
        m_printer = std::make_unique<FakePrinter>();
    return m_printer->port();
}

int PrintingHarness::refusedPort()
{
    return FakePrinter::refusedPort();
}

int PrintingHarness::receipts() const
{
    return m_printer ? int(m_printer->connections().size()) : 0;
}

QStringList PrintingHarness::lastReceiptLines() const
{
    // A connection that is still open may hold only part of a receipt, so its bytes are left alone
    // until it is closed.
    if (!m_printer || m_printer->connections().isEmpty() || !m_printer->connections().last().closed)
        return {};
    try {
        return marovelle::fakes::EscPosDecoder::decode(m_printer->connections().last().bytes).textLines();
    } catch (const marovelle::fakes::EscPosDecodeError& error) {
        return {QStringLiteral("undecodable: ") + QString::fromUtf8(error.what())};
    }
}

QString PrintingHarness::asciiFold(const QString& text)
{
    return marovelle::EscPosBuilder::asciiFold(text);
}
