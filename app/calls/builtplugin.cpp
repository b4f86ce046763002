/*
 * Finds one of the app's plugins by file name, first in the executable's directory and then at the
 * build path, and returns its root object. Each failed load adds to one text, logged only when
 * both places have failed.
 */
#include "builtplugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPluginLoader>

Q_LOGGING_CATEGORY(lcBuiltPlugin, "marovelle.plugins")

using namespace Qt::StringLiterals;

QObject* loadBuiltPlugin(const QString& buildPath)
{
    const QString fileName = QFileInfo(buildPath).fileName();
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    QString errors;
    for (const QString& path : {beside, buildPath}) {
        if (!QFileInfo::exists(path))
            continue;
        // The loader's destructor does not unload the library, so the returned object stays valid
        // after this scope.
        QPluginLoader loader(path);
        if (QObject* made = loader.instance())
            return made;
        errors += loader.errorString() + u"; "_s;
    }
    qCWarning(lcBuiltPlugin).noquote() << "the plugin" << fileName << "cannot be loaded:"
                                       << (errors.isEmpty() ? u"not found"_s : errors);
    return nullptr;
}
