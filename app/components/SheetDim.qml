import QtQuick

// What a sheet, dialog or alert lays over the window under it (`Overlay.modal: SheetDim {}`): dark enough
// that what is underneath reads as out of reach, also between two stacked sheets.
Rectangle {
    color: Qt.rgba(0, 0, 0, 0.3)
}
