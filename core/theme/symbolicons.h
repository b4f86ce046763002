#pragma once

#include <QString>
#include <QStringList>

namespace marovelle {

// The one table from the design's system symbol names ("phone.fill", "xmark.circle.fill") to the bundled SVG
// icons (Bootstrap Icons, MIT licence, installed from Debian's bootstrap-icons package). The app's build reads
// this table to decide which SVG files to bundle, so a symbol added here is bundled with no other edit.
class SymbolIcons {
public:
    // The bundled icon's file name without ".svg", or a null string for a name the table does not hold.
    static QString fileName(const QString& symbol);
    // Every symbol of the table, in table order.
    static QStringList symbols();

    SymbolIcons() = delete;
};

} // namespace marovelle
