#pragma once

#include <QObject>
#include <QUrl>

namespace marovelle {

// Where the file dialogs open. Qt's own dialog starts in the program's working folder (a try-out's build
// folder), where nobody keeps photos: photos are picked from the user's pictures folder, other files from the
// documents folder, each falling back to the home folder when the system names none or it does not exist.
class PickerFolders : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE static QUrl pictures();
    Q_INVOKABLE static QUrl documents();
};

} // namespace marovelle
