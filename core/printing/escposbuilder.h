#pragma once

#include "monochromebitmap.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace marovelle {

// Appends the few ESC/POS commands a receipt needs to a growing buffer; nothing is ever removed or rewritten.
// Text is folded to ASCII, so no code page is ever selected: image receipts carry the diacritics.
class EscPosBuilder {
public:
    enum class Align : quint8 { Left = 0, Center = 1, Right = 2 };
    static std::optional<Align> alignFromRaw(int raw);

    const QByteArray& data() const { return m_data; }

    void initialize();         // ESC @
    void align(Align align);   // ESC a n
    void bold(bool on);        // ESC E n
    void size(int factor);     // GS ! n, the same factor 1…4 across and down
    void feed(int lines);      // ESC d n, 0…255 lines
    void cut();                // GS V 66 0: feed to the cutter, then cut
    void openDrawer();         // ESC p 0 50 50: pulse drawer pin 2
    void line(const QString& text);
    // GS v 0 bands of at most 128 rows, each band's rows copied as they are; nothing for an empty bitmap.
    void raster(const MonochromeBitmap& bitmap);

    // "đ"/"Đ" to "d"/"D", diacritics dropped (canonical decomposition without its marks, composed again),
    // every control character (C0, line breaks and tabs included, and DEL) to one space, and every scalar left
    // outside ASCII (the dong sign, a long dash) to one "?". The result is printable ASCII only.
    static QString asciiFold(const QString& text);

private:
    void append(std::initializer_list<quint8> bytes);

    QByteArray m_data;
};

} // namespace marovelle
