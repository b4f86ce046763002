#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace marovelle {

// A one-bit image in the layout of the ESC/POS raster command: rows from the top, width / 8 bytes per row
// with nothing between rows, the leftmost dot in the most significant bit, a set bit printed black. Rows go to
// the printer unchanged.
struct MonochromeBitmap {
    qint64 width = 0;
    qint64 height = 0;
    QByteArray bytes;

    bool operator==(const MonochromeBitmap&) const = default;

    // Floyd–Steinberg error diffusion of an 8-bit luminance image (0 black, 255 white, `width` values per
    // row), in integer arithmetic, left to right on every row, strictly below 128 printing black. The row is
    // widened to the next multiple of 8 with white that takes part in the diffusion; the result has that
    // widened width. Values beyond width × height are ignored; negative sizes count as 0, and a missing gray
    // value as white.
    static MonochromeBitmap dithered(const uchar* gray, qsizetype count, qint64 width, qint64 height);
    static MonochromeBitmap dithered(const QByteArray& gray, qint64 width, qint64 height)
    {
        return dithered(reinterpret_cast<const uchar*>(gray.constData()), gray.size(), width, height);
    }
};

} // namespace marovelle
