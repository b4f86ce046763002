#pragma once

#include "monochromebitmap.h"
#include "paperwidth.h"
#include "printoptions.h"
#include "receiptline.h"
#include "receiptstore.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

#include <optional>

namespace marovelle {

struct OrderDetail;

// A receipt as a flat list of typed lines: what both the text layout and the image renderer draw.
struct ReceiptDocument {
    QList<ReceiptLine> lines;

    bool operator==(const ReceiptDocument&) const = default;

    // The receipt of an order. `now` is printed when the order's own time is not used, as a date and a clock
    // time in `zone`: paper is read on other days, so never "Hôm nay".
    static ReceiptDocument make(const OrderDetail& order, const ReceiptStore& store, const PrintOptions& options,
                                const QDateTime& now, const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The fixed test page, with a sample of Vietnamese diacritics.
    static ReceiptDocument testPage(const ReceiptStore& store, const QString& printerName);

    // The address of the first qr line, if any.
    std::optional<QString> qrURL() const;
    // The receipt in `columns` monospaced ASCII characters per line (at least 1).
    QList<PlainLine> plainLines(int columns) const;
    // A text receipt; the QR, when given, is a full-width bitmap sent left-aligned.
    QByteArray escPosText(PaperWidth paper, bool cut, const std::optional<MonochromeBitmap>& qr = std::nullopt) const;
    // An image receipt of a bitmap exactly the paper's dots wide.
    static QByteArray escPosImage(const MonochromeBitmap& bitmap, bool cut);
};

} // namespace marovelle
