#include "pickerfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace marovelle {

namespace {

QUrl existingOrHome(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    // A folder the system names but nobody made would open an empty dialog on an error.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return QUrl::fromLocalFile(folder);
    return QUrl::fromLocalFile(QDir::homePath());
}

} // namespace

QUrl PickerFolders::pictures()
{
    return existingOrHome(QStandardPaths::PicturesLocation);
}

QUrl PickerFolders::documents()
{
    return existingOrHome(QStandardPaths::DocumentsLocation);
}

} // namespace marovelle
