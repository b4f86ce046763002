#pragma once

#include "session/session.h" // complete for the inherited constructors and destructor
#include "shell/mainviewcontroller.h"

#include "engine/engineparserstatus.h"

#include <QQmlEngine>

// The main view's controller as QML makes it: it takes the services that the application handed to its
// engine (EngineServices::mainView) before any of its properties is assigned.
class QmlMainViewController : public marovelle::MainViewController, public TakesEngineServices<QmlMainViewController> {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(MainViewController)

public:
    using MainViewController::MainViewController;

    void begin(EngineServices& services) { setServices(services.mainView); }
};
