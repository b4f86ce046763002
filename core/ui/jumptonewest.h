#pragma once

#include <QObject>

namespace marovelle {

// The chats' jump-to-newest button: shown once the end of the list lies more than 160 points below the
// visible area, and never before the list has a height.
class JumpToNewest : public QObject {
    Q_OBJECT
    Q_PROPERTY(double threshold READ threshold CONSTANT)

public:
    using QObject::QObject;

    static constexpr double threshold() { return 160; }

    // viewport: the list's height; bottomY: the end of its content measured from the top of the visible area.
    Q_INVOKABLE static bool shows(double viewport, double bottomY)
    {
        return viewport > 0 && bottomY - viewport > threshold();
    }
};

} // namespace marovelle
