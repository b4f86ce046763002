#include "components/keyboarddismissal.h"
#include "media/mediacaches.h"
#include "media/mediadiskcache.h"
#include "session/applicationsession.h"
#include "session/session.h"
#include "session/sessiontypes.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QUrl>
#include <QtQml/qqmlextensionplugin.h>

using namespace Qt::Literals::StringLiterals;

Q_IMPORT_QML_PLUGIN(MarovellePlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"Marovelle"_s);
    QGuiApplication::setOrganizationName(u"Marovelle"_s);

    KeyboardDismissal::install();

    // Every remote picture on screen goes through this one disk cache; it outlives the engine below.
    QNetworkAccessManager mediaNetwork;
    marovelle::MediaDiskCache mediaCache(marovelle::MediaDiskCache::defaultDirectory(), mediaNetwork);
    MediaCaches::install(&mediaCache);

    QNetworkAccessManager network;
    marovelle::ApplicationSession session(network, nullptr);
    SessionForeign::instance = &session.session();

    QQmlApplicationEngine engine;
    // Qt 6.4 does not look for modules under the resource prefix of qt_add_qml_module by itself.
    engine.addImportPath(u"qrc:/qt/qml"_s);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
                     Qt::QueuedConnection);
    engine.load(QUrl(u"qrc:/qt/qml/Marovelle/Main.qml"_s));
    session.session().start();
    return app.exec();
}
