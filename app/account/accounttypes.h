#pragma once

#include "session/deleteaccounteditor.h"

#include <QQmlEngine>

// The delete-account sheet's editor; one per presentation of the sheet.
struct DeleteAccountEditorForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::DeleteAccountEditor)
    QML_NAMED_ELEMENT(DeleteAccountEditor)
};
