import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The narrow window's frame: the selected screen above a tab bar of the same entries as the sidebar, each
// with its symbol, title and count. A page is built when its tab is first chosen and then kept.
Item {
    id: root

    property var items
    property int selection
    // Builds the screen of a tab: a Component whose root has a `tag` property.
    property Component screen

    signal selected(int tag)

    property var opened: [selection]
    // How many shown pages ask for the whole window (a chat on screen).
    property int tabBarHiders: 0
    onSelectionChanged: if (opened.indexOf(selection) < 0) opened = opened.concat([selection])

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Repeater {
                id: pages
                model: root.items
                delegate: Loader {
                    required property int tag
                    // A tab's screen is a TabScreen, which Qt 6.4's tooling only knows as the loader's QObject.
                    readonly property bool hidesTabBar: visible && item !== null && item.hidesTabBar === true // qmllint disable type
                    onHidesTabBarChanged: root.tabBarHiders += hidesTabBar ? 1 : -1
                    Component.onDestruction: if (hidesTabBar) root.tabBarHiders -= 1
                    anchors.fill: parent
                    active: root.opened.indexOf(tag) >= 0
                    visible: root.selection === tag
                    sourceComponent: root.screen
                    onLoaded: item.tag = tag
                }
            }
        }

        TabBar {
            id: bar
            objectName: "tabBar"
            Layout.fillWidth: true
            position: TabBar.Footer
            // Hidden while the shown page asks for the whole window.
            visible: root.tabBarHiders === 0
            background: Rectangle { color: Theme.barBackground; Rectangle { width: parent.width; height: 1; color: "#c6c6c8" } }

            Repeater {
                model: root.items
                delegate: TabButton {
                    required property int tag
                    required property string title
                    required property string systemImage
                    required property int badge

                    objectName: "tab-" + tag
                    focusPolicy: Qt.NoFocus
                    readonly property bool current: root.selection === tag
                    Accessible.name: title
                    onClicked: root.selected(tag)
                    contentItem: ColumnLayout {
                        spacing: 2
                        Item {
                            Layout.alignment: Qt.AlignHCenter
                            Layout.preferredWidth: 30
                            Layout.preferredHeight: 24
                            SymbolIcon {
                                anchors.centerIn: parent
                                width: 22
                                height: 22
                                name: systemImage
                                color: current ? Theme.blue : Theme.secondaryLabel
                            }
                            Rectangle {
                                objectName: "tabBadge"
                                visible: badge >= 1
                                x: parent.width - 8
                                y: -4
                                // From its label's implicit width: childrenRect follows the centred label, a loop.
                                width: Math.max(18, children[0].implicitWidth + 10)
                                height: 18
                                radius: 9
                                color: "#ff3b30"
                                Label {
                                    objectName: "tabBadgeText"
                                    anchors.centerIn: parent
                                    text: badge
                                    color: "white"
                                    font.pixelSize: 11
                                    font.weight: Font.Bold
                                }
                            }
                        }
                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            text: title
                            textFormat: Text.PlainText
                            color: current ? Theme.blue : Theme.secondaryLabel
                            font.pixelSize: 10
                            font.weight: Font.Medium
                        }
                    }
                }
            }
        }
    }
}
