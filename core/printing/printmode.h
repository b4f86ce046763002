#pragma once

#include "foundation/jsonenum.h"

#include <QList>
#include <QString>

namespace marovelle {

// How a printer gets its receipts: a dithered raster image that carries every diacritic, or ESC/POS text
// folded to ASCII, which is faster.
enum class PrintMode { Image, Text };

namespace printMode {

QList<PrintMode> allCases();
QString rawValue(PrintMode mode);
QString title(PrintMode mode);

} // namespace printMode

template<>
struct json::EnumValues<PrintMode> {
    static constexpr std::array cases{std::pair{PrintMode::Image, "image"}, std::pair{PrintMode::Text, "text"}};
};

} // namespace marovelle
