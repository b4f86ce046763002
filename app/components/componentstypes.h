#pragma once

#include "ui/composerinput.h"

#include <QQmlEngine>

struct ComposerInputForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ComposerInput)
    QML_NAMED_ELEMENT(ComposerInput)
    QML_SINGLETON

public:
    static marovelle::ComposerInput* create(QQmlEngine* engine, QJSEngine*)
    {
        return new marovelle::ComposerInput(engine);
    }
};
