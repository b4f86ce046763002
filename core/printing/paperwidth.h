#pragma once

#include "foundation/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace marovelle {

// The receipt paper a printer takes, by its width in millimetres; the raw value is what the printer settings
// store as a bare integer.
enum class PaperWidth { mm58 = 58, mm80 = 80 };

namespace paperWidth {

QList<PaperWidth> allCases();
int rawValue(PaperWidth paper);
// Exactly 58 or 80; any other number gives nothing.
std::optional<PaperWidth> fromRaw(qint64 raw);
// Printable dots per line: 384 or 576 (always a multiple of 8, so a raster row is whole bytes).
int dots(PaperWidth paper);
// Characters per line of a text receipt in the printer's font: 32 or 48.
int columns(PaperWidth paper);
QString title(PaperWidth paper); // "58mm", "80mm"

} // namespace paperWidth

namespace json {

template<>
struct Codec<PaperWidth> {
    static QString typeName() { return QStringLiteral("PaperWidth"); }
    static PaperWidth decode(const QJsonValue& v, DecodeContext& c);
    static QJsonValue encode(PaperWidth v, Keys) { return paperWidth::rawValue(v); }
};

} // namespace json

} // namespace marovelle
