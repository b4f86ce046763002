#include "root/marovelleapp.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

using namespace Qt::Literals::StringLiterals;

Q_IMPORT_QML_PLUGIN(MarovellePlugin)

int main(int argc, char* argv[])
{
    // The call page's web engine shares its graphics context with Qt Quick: set before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"Marovelle"_s);
    QGuiApplication::setOrganizationName(u"Marovelle"_s);

    marovelle::MarovelleApp marovelle(marovelle::MarovelleApp::Bundle::fromBuild());

    QQmlApplicationEngine engine; // after the application object: the window goes before the session does
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
                     Qt::QueuedConnection);
    if (!marovelle.showWindow(engine))
        return 1;
    return app.exec();
}
