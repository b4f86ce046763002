#pragma once

#include "monochromebitmap.h"
#include "paperwidth.h"
#include "receiptdocument.h"

#include "foundation/clock.h"

#include <QCoroTask>
#include <QImage>

#include <optional>

class QNetworkAccessManager;

namespace marovelle {

// Draws a receipt at one pixel per printer dot, exactly the paper's dots wide, into an 8-bit gray image and
// dithers it: what image receipts print, Vietnamese diacritics included. The same drawing of a document that
// holds only a qr line gives the full-width QR of a text receipt.
//
// Layout: the lines stacked 4 px apart inside margins of 8 px left and right and 10 px top and bottom; titles
// bold at 27/30 px, everything else at 21/24 px (58/80 mm), in DejaVu Sans, which covers Vietnamese; text
// wraps within its width and is never cut. A pair puts its right side at its natural width, flush right, 8 px
// from the left side, which takes the rest; a divider is a 2 px bar with 4 px above and below; a blank is
// 12.6/14.4 px; the QR is scaled without smoothing into a centred square of 0.58 of the width (nothing
// without an image).
class ReceiptRenderer {
public:
    // The gray drawing, white where nothing is drawn. Pure: any thread.
    static QImage draw(const ReceiptDocument& doc, PaperWidth paper, const QImage& qr = {});
    // The dithered drawing, or none when it has no rows. Pure: any thread.
    static std::optional<MonochromeBitmap> bitmap(const ReceiptDocument& doc, PaperWidth paper, const QImage& qr = {});
    // bitmap() on the thread pool, resuming on the calling thread.
    static QCoro::Task<std::optional<MonochromeBitmap>> render(ReceiptDocument doc, PaperWidth paper, QImage qr);

    static constexpr qint64 maxQrBytes = 2'000'000;
    static constexpr std::chrono::milliseconds qrTimeout{8000};

    // The payment QR image of a receipt, or none on any failure (printing goes on without it). Only https is
    // fetched (plain http only from this machine): a swapped image would send the shop's money elsewhere.
    // No redirect leaves https, no credentials or cookies go along, and a body past maxQrBytes is abandoned
    // while it arrives. Ends after qrTimeout on `clock`.
    static QCoro::Task<std::optional<QImage>> fetchImage(QNetworkAccessManager& network, Clock& clock, QString url);

    ReceiptRenderer() = delete;
};

} // namespace marovelle
