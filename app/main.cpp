#include "config/appconfig.h"
#include "foundation/launchedwork.h"
#include "root/marovelleapp.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

Q_IMPORT_QML_PLUGIN(MarovellePlugin)

namespace {

// The application's objects and its window, for as long as the window runs.
int runWindow()
{
    marovelle::MarovelleApp marovelle(marovelle::MarovelleApp::Bundle::fromBuild());

    QQmlApplicationEngine engine; // after the application object: the window goes before the session does
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, QCoreApplication::instance(),
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    if (!marovelle.showWindow(engine))
        return 1;
    const int status = QGuiApplication::exec();
    // Sends and uploads that the member started and that are still on their way are given up with the
    // window, like the work of the session and the screens.
    marovelle::cancelProcessWork();
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    // A build without a service address has nowhere to sign the member in: it says so and stops before it
    // makes anything (no window, no connection), rather than send tokens to an address nobody chose.
    if (!marovelle::AppConfig::apiURL()) {
        std::fputs("marovelle: this build has no service address; configure one with cmake "
                   "-DMAROVELLE_API_URL=https://... (plain http only to this machine) and build again\n",
                   stderr);
        return 78; // EX_CONFIG
    }
    // The call page's web engine, loaded by the first call, shares its graphics context with Qt Quick: set
    // before the application exists, as the engine itself would at start. The scene graph's backend stays
    // Qt Quick's own choice (OpenGL on this desktop; the software one where the environment asks for it).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"Marovelle"_s);
    QGuiApplication::setOrganizationName(u"Marovelle"_s);

    const int status = runWindow();
    // Everything that owned work is gone and its work is cancelled; a cancelled wait resumes from the event
    // loop, which runs no more: let that work end (and the thread pool's) before the program does, so that
    // nothing is left in flight at exit. Bounded, so that quitting never hangs.
    marovelle::letLaunchedWorkEnd(std::chrono::seconds(5));
    return status;
}
