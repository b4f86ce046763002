#pragma once

#include "shell/mainviewcontroller.h"
#include "shell/sidebaritemmodel.h"
#include "shell/sidebarpreferences.h"

#include <QQmlEngine>

// One controller per main view, made by the view itself with the services the application installed.
struct MainViewControllerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::MainViewController)
    QML_NAMED_ELEMENT(MainViewController)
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
