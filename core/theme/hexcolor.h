#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace marovelle {

// The one reader of colours stored as text by the service ("#RRGGBB": label chips, filter chips, order
// status badges). Spaces and tabs around it are ignored, line breaks are not; one "#" may lead. Anything but
// exactly six hexadecimal digits (as the user sees characters) gives no colour: no "#FFF", no alpha, no "0x".
std::optional<QColor> colorFromHex(const std::optional<QString>& text);

// The colour a label or status is drawn in: its own when it parses, else the accent blue.
QColor displayColor(const std::optional<QString>& text);

} // namespace marovelle
