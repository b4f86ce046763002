#include "printingharness.h"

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
