#pragma once

#include "printerconfig.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace marovelle {

// The rules of the printer settings screen and the printer edit sheet, apart from their controls.
namespace printerSettings {

// A whole text of an optional "+" or "-" and ASCII digits, within 64 bits; none for anything else.
std::optional<qint64> parsePort(const QString& text);
// Whether the edited printer with this port text may be saved: a non-blank name, a valid host as typed and a
// port text that parses to 1…65535.
bool canSave(const PrinterConfig& printer, const QString& portText);
// What "Lưu" hands back: the parsed port and the host without its surrounding blanks; the name as typed.
PrinterConfig saved(PrinterConfig printer, const QString& portText);
// What the sheet says under a host that keeps "Lưu" disabled; "" for an empty field (its placeholder asks
// for the address) and for a valid host.
QString hostProblem(const QString& host);
// A printer to add: a fresh upper-case UUID, empty name and host, port 9100, 80 mm, image, cut.
PrinterConfig newPrinter();

// The row's second line: "192.168.1.50:9100 · 80mm · đủ dấu" ("nhanh" in text mode).
QString printerLine(const PrinterConfig& printer);
// The remote-printing section's footer for its switch and whether a default printer exists.
QString remoteFooter(bool allowRemotePrint, bool hasDefaultPrinter);
// The automatic printing section's footer.
QString autoPrintFooter(bool on);

// The origins field's text split at ",", each piece trimmed of blanks, empty ones dropped; case and
// duplicates kept.
QStringList parseOrigins(const QString& text);
QString originsText(const QStringList& origins);
// The order kinds after a kind's switch changed: every occurrence removed, then appended when switched on.
QStringList toggledKind(QStringList kinds, const QString& key, bool on);

} // namespace printerSettings

} // namespace marovelle
