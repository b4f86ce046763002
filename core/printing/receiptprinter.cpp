/*
 * Serves an app without printers: use() keeps nothing, and print() fails at once with a fixed
 * text.
 */
#include "receiptprinter.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString NoReceiptPrinter::noPrinterText()
{
    return u"Chưa thêm máy in. Vào Hồ sơ → Máy in để thêm."_s;
}

void NoReceiptPrinter::use(std::optional<QString>, QString) {}

QCoro::Task<ReceiptPrinter::PrintOutcome> NoReceiptPrinter::print(OrderDetail)
{
    // Repeated failures leave the text unchanged and emit no second signal.
    if (m_lastError != noPrinterText()) {
        m_lastError = noPrinterText();
        Q_EMIT lastErrorChanged();
    }
    co_return PrintOutcome::Failed;
}

} // namespace marovelle
