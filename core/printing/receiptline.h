#pragma once

#include <QString>

namespace marovelle {

// One line of a receipt. `right` is used by pairs only, `bold` by text lines and pairs (a title is always
// bold); a qr line's text is the address of the QR image.
struct ReceiptLine {
    enum class Kind { Title, Center, Text, Pair, Qr, Divider, Blank };

    Kind kind = Kind::Blank;
    QString text;
    QString right;
    bool bold = false;

    bool operator==(const ReceiptLine&) const = default;

    static ReceiptLine title(QString text) { return {Kind::Title, std::move(text), {}, false}; }
    static ReceiptLine center(QString text) { return {Kind::Center, std::move(text), {}, false}; }
    static ReceiptLine plain(QString text, bool bold = false) { return {Kind::Text, std::move(text), {}, bold}; }
    static ReceiptLine pair(QString left, QString right, bool bold = false)
    {
        return {Kind::Pair, std::move(left), std::move(right), bold};
    }
    static ReceiptLine qr(QString url) { return {Kind::Qr, std::move(url), {}, false}; }
    static ReceiptLine divider() { return {Kind::Divider, {}, {}, false}; }
    static ReceiptLine blank() { return {Kind::Blank, {}, {}, false}; }
};

// One line of the monospaced text layout, already folded to ASCII.
struct PlainLine {
    QString text;
    bool bold = false;
    bool center = false;
    bool big = false; // never set by the layout; kept for the record's shape

    bool operator==(const PlainLine&) const = default;
};

} // namespace marovelle
