#pragma once

#include "shell/mainviewcontroller.h"
#include "shell/sidebaritemmodel.h"
#include "shell/sidebarpreferences.h"

#include <QQmlEngine>

// The core controller is known to QML as the base of QmlMainViewController, which the main view makes (one per
// view) and which QML calls "MainViewController".
struct MainViewControllerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::MainViewController)
    QML_ANONYMOUS
};

struct SidebarItemModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::SidebarItemModel)
    QML_NAMED_ELEMENT(SidebarItemModel)
    QML_UNCREATABLE("The main view's controller owns its entries")
};

struct SidebarPreferencesForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::SidebarPreferences)
    QML_NAMED_ELEMENT(SidebarPreferences)
};
