/*
 * Copies the gray values into a white-padded grid of wide integers, then walks it once, left to
 * right and top to bottom, turning each cell into a dot or a blank. The rounding error goes only
 * to cells not yet visited, so a cell's value is final when the loop reaches it.
 */
#include "monochromebitmap.h"

#include <algorithm>
#include <vector>

namespace marovelle {

MonochromeBitmap MonochromeBitmap::dithered(const uchar* gray, qsizetype count, qint64 width, qint64 height)
{
    width = std::max<qint64>(width, 0);
    height = std::max<qint64>(height, 0);
    // Rounds up to whole bytes: a width of 10 gives 17 / 8 * 8 = 16 dots, 2 bytes per row.
    const qint64 rowWidth = (width + 7) / 8 * 8;
    const qint64 rowBytes = rowWidth / 8;

    // 64-bit cells: the diffused error is never clamped and may pile up far beyond one byte.
    std::vector<qint64> cells(static_cast<size_t>(rowWidth * height), 255);
    for (qint64 y = 0; y < height; ++y) {
        for (qint64 x = 0; x < width; ++x) {
            const qint64 index = y * width + x;
            if (index < count)
                cells[size_t(y * rowWidth + x)] = gray[index];
        }
    }

    MonochromeBitmap bitmap;
    bitmap.width = rowWidth;
    bitmap.height = height;
    bitmap.bytes = QByteArray(rowBytes * height, '\0');
    auto* out = reinterpret_cast<uchar*>(bitmap.bytes.data());

    for (qint64 y = 0; y < height; ++y) {
        qint64* row = cells.data() + y * rowWidth;
        qint64* below = y + 1 < height ? row + rowWidth : nullptr;
        for (qint64 x = 0; x < rowWidth; ++x) {
            const qint64 value = row[x];
            qint64 target = 255;
            if (value < 128) {
                // x = 10 sets bit 0x20 of the row's second byte.
                out[y * rowBytes + x / 8] |= uchar(0x80u >> (x % 8));
                target = 0;
            }
            // A value of 100 prints black with error 100: 43 goes right, 18 below left, 31 below,
            // 6 below right. Division truncates, so 2 are lost.
            const qint64 error = value - target;
            if (x + 1 < rowWidth)
                row[x + 1] += error * 7 / 16;
            if (below) {
                if (x > 0)
                    below[x - 1] += error * 3 / 16;
                below[x] += error * 5 / 16;
                if (x + 1 < rowWidth)
                    below[x + 1] += error * 1 / 16;
            }
        }
    }
    return bitmap;
}

} // namespace marovelle
