#include "printerstore.h"

#include "printerror.h"
#include "receiptrenderer.h"

#include "foundation/cancellation.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

QString noPrinterText()
{
    return NoReceiptPrinter::noPrinterText();
}

QString noBitmapText()
{
    return u"Không dựng được hóa đơn để in."_s;
}

// The bitmap failed to render: a failure of its own text, not of the transport.
struct NoBitmap {};

} // namespace

void PrinterStore::setPrinting(bool printing)
{
    if (m_printing == printing)
        return;
    m_printing = printing;
    Q_EMIT printingChanged();
}

void PrinterStore::setLastError(std::optional<QString> error)
{
    if (m_lastError == error)
        return;
    m_lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}

QCoro::Task<ReceiptPrinter::PrintOutcome> PrinterStore::print(OrderDetail order)
{
    std::optional<PrinterConfig> defaultOne; // named: see run()
    co_return co_await print(std::move(order), std::move(defaultOne));
}

QCoro::Task<ReceiptPrinter::PrintOutcome> PrinterStore::print(OrderDetail order, std::optional<PrinterConfig> printer)
{
    // Header, options and time are read when the pipeline builds, not when the print was asked for. (Named:
    // GCC 12 destroys a temporary built inside a co_await expression twice.)
    std::function<ReceiptDocument()> build = [this, order = std::move(order)] {
        return ReceiptDocument::make(order, effectiveStore(), m_options, m_clock.now());
    };
    co_return co_await run(std::move(printer), std::move(build));
}

QCoro::Task<ReceiptPrinter::PrintOutcome> PrinterStore::printTest(PrinterConfig printer)
{
    std::function<ReceiptDocument()> build = [this, name = printer.name] {
        return ReceiptDocument::testPage(effectiveStore(), name);
    };
    std::optional<PrinterConfig> given = std::move(printer);
    co_return co_await run(std::move(given), std::move(build));
}

QCoro::Task<ReceiptPrinter::PrintOutcome> PrinterStore::run(std::optional<PrinterConfig> given,
                                                             std::function<ReceiptDocument()> build)
{
    const std::optional<PrinterConfig> printer = given ? given : defaultPrinter();
    if (!printer) {
        setLastError(noPrinterText());
        co_return PrintOutcome::Failed;
    }
    if (m_printing)
        co_return PrintOutcome::Busy;
    setPrinting(true);
    setLastError(std::nullopt);

    PrintOutcome outcome = PrintOutcome::Failed;
    try {
        ReceiptDocument doc = build();
        PrinterConfig target = *printer;
        QByteArray bytes = co_await receiptBytes(std::move(doc), target);
        co_await m_transport->send(std::move(bytes), std::move(target));
        outcome = PrintOutcome::Sent;
    } catch (const NoBitmap&) {
        setLastError(noBitmapText());
    } catch (const PrintError& error) {
        setLastError(error.message());
    } catch (...) {
        // Cancelled with its owner: the flag must not stay up for every later print of the process.
        setPrinting(false);
        throw;
    }
    setPrinting(false);
    co_return outcome;
}

QCoro::Task<QByteArray> PrinterStore::receiptBytes(ReceiptDocument doc, PrinterConfig printer)
{
    // A QR that cannot be fetched only leaves the receipt without it.
    QImage qr;
    const std::optional<QString> qrURL = doc.qrURL();
    if (qrURL) {
        QString url = *qrURL;
        std::optional<QImage> image = co_await ReceiptRenderer::fetchImage(*m_network, m_clock, std::move(url));
        if (image)
            qr = std::move(*image);
    }

    if (printer.mode == PrintMode::Image) {
        std::optional<MonochromeBitmap> bitmap = co_await ReceiptRenderer::render(std::move(doc), printer.paper, qr);
        if (!bitmap)
            throw NoBitmap{};
        co_return ReceiptDocument::escPosImage(*bitmap, printer.cut);
    }

    std::optional<MonochromeBitmap> qrBitmap;
    if (!qr.isNull()) {
        ReceiptDocument qrOnly{{ReceiptLine::qr(*qrURL)}};
        qrBitmap = co_await ReceiptRenderer::render(std::move(qrOnly), printer.paper, qr);
    }
    co_return doc.escPosText(printer.paper, printer.cut, qrBitmap);
}

} // namespace marovelle
