#pragma once

#include <QColor>
#include <QObject>
#include <QString>

namespace marovelle {

// How a messaging channel is drawn on its badge: a disc colour and either a symbol name or one letter.
class ChannelStyle {
    Q_GADGET
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(bool isSystemImage MEMBER isSystemImage CONSTANT)

public:
    QColor color;
    // A symbol name (see SymbolIcons) when isSystemImage is true, else a single letter drawn as text.
    QString icon;
    bool isSystemImage = true;

    // Channel keys are the service's own lower-case texts, matched exactly (no trimming or case folding).
    // A null, empty or unknown key gives the gray speech-bubble style.
    static ChannelStyle of(const QString& type);

    friend bool operator==(const ChannelStyle&, const ChannelStyle&) = default;
};

} // namespace marovelle
