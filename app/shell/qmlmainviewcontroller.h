#pragma once

#include "session/session.h" // complete for the inherited constructors and destructor
#include "shell/mainviewcontroller.h"

#include <QQmlEngine>
#include <QQmlParserStatus>

// The main view's controller as QML makes it: it takes the services that the application handed to its
// engine (EngineServices::mainView) before any of its properties is assigned.
class QmlMainViewController : public marovelle::MainViewController, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(MainViewController)

public:
    using MainViewController::MainViewController;

    void classBegin() override;
    void componentComplete() override {}
};
