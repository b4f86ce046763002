import QtQuick
import QtQuick.Controls
import Marovelle

ApplicationWindow {
    width: 1100
    height: 720
    visible: true
    title: "Marovelle"
    color: Theme.barBackground
    font: Theme.bodyFont
}
