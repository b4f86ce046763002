#include "components/keyboarddismissal.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

using namespace Qt::Literals::StringLiterals;

Q_IMPORT_QML_PLUGIN(MarovellePlugin)

namespace {

class Setup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void applicationAvailable()
    {
        QLocale::setDefault(QLocale(QLocale::Vietnamese, QLocale::Vietnam));
        QStandardPaths::setTestModeEnabled(true);
        KeyboardDismissal::install();
    }

    void qmlEngineAvailable(QQmlEngine* engine) { engine->addImportPath(u"qrc:/qt/qml"_s); }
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
