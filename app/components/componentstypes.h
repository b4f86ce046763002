/*
 * Offers two marovelle classes to QML as singletons: each engine calls create() on first use, gets
 * its own instance built with that engine as argument, and owns what is returned.
 */
#pragma once

#include "ui/composerinput.h"
#include "ui/pickerfolders.h"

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

struct PickerFoldersForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PickerFolders)
    QML_NAMED_ELEMENT(PickerFolders)
    QML_SINGLETON

public:
    static marovelle::PickerFolders* create(QQmlEngine* engine, QJSEngine*)
    {
        return new marovelle::PickerFolders(engine);
    }
};
