#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace marovelle::fakes {

// What a printer would make of recorded ESC/POS bytes: text lines with the alignment, emphasis and size in
// force, feeds, cuts, drawer pulses and raster images (each run of GS v 0 bands joined into one image, the
// most significant bit leftmost, a set bit black). Only the commands receipts use are known: any other byte
// is an error naming its offset, so a stray byte fails the test that decodes it.
struct EscPosItem {
    enum class Kind { Initialize, Text, Feed, Cut, Drawer, Image };

    Kind kind = Kind::Text;
    QString text;    // Text: the line without its LF
    int align = 0;   // Text: 0 left, 1 centre, 2 right
    bool bold = false;
    int size = 1;    // Text: the GS ! factor, 1…4
    int lines = 0;   // Feed
    QImage image;    // Image: Format_Grayscale8, black dots 0, white 255

    bool isText() const { return kind == Kind::Text; }
};

class EscPosDecodeError : public std::runtime_error {
public:
    EscPosDecodeError(qsizetype offset, const QString& what);
    qsizetype offset() const { return m_offset; }

private:
    qsizetype m_offset;
};

struct EscPosDecoded {
    QList<EscPosItem> items;

    QStringList textLines() const;
    QList<QImage> images() const;
    QList<EscPosItem::Kind> kinds() const;
};

// Reads the bytes a FakePrinter recorded back into what the receipt shows; tests/printing checks receipts
// through it (and reads its images with OCR and a QR reader).
class EscPosDecoder {
public:
    // Throws EscPosDecodeError.
    static EscPosDecoded decode(const QByteArray& bytes);
};

} // namespace marovelle::fakes
