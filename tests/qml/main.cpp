#include "components/keyboarddismissal.h"
#include "engine/engineservices.h"
#include "engine/offlinenetworkfactory.h"
#include "foundation/launchedwork.h"
#include "media/mediadiskcache.h"
#include "root/shoplanguage.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

Q_IMPORT_QML_PLUGIN(MarovellePlugin)

namespace {

// What the app's entry sets up before its first screen, with the media cache in a fresh folder per run, and
// the app's network for the engine (it refuses every request), as the app's window gets it.
class Setup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        marovelle::shoplanguage::install(); // the app's own, so that the screens' tests check it
        QStandardPaths::setTestModeEnabled(true);
        KeyboardDismissal::install();
        m_folder = std::make_unique<QTemporaryDir>();
        m_network = std::make_unique<QNetworkAccessManager>();
        m_diskCache = std::make_unique<marovelle::MediaDiskCache>(m_folder->path(), *m_network);
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(u"qrc:/qt/qml"_s);
        EngineServices::of(engine).mediaCache = m_diskCache.get();
        m_qmlNetwork.install(*engine);
    }

    void cleanupTestCase()
    {
        // The screens and harnesses of the test file are gone, and the work they owned was cancelled; work
        // that a model started in the process's own scope is cancelled here, and so is the work of the media
        // cache once it goes. A cancelled wait resumes from the event loop, which runs no more after this, and
        // work on the thread pool ends when it ends (late on a slow machine): let all of it end now, so that
        // no coroutine frame outlives the program. What never ends fails the program, in every build, not only
        // where LeakSanitizer watches.
        marovelle::cancelProcessWork();
        bool ended = marovelle::letLaunchedWorkEnd();
        m_diskCache.reset();
        ended = marovelle::letLaunchedWorkEnd() && ended;
        m_network.reset();
        m_folder.reset();
        if (!ended)
            qFatal("%d launched tasks still running at the end of the test program",
                   marovelle::runningLaunchedWork());
    }

private:
    OfflineNetworkFactory m_qmlNetwork; // outlives the engine of the test file
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<marovelle::MediaDiskCache> m_diskCache;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "Asia/Ho_Chi_Minh");
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "marovelle", nullptr, &setup);
}

#include "main.moc"
