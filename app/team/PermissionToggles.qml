import QtQuick
import QtQuick.Layouts
import Marovelle

// The permission catalog as switches: a header, then one section per catalog group with a switch per
// entry, on while `selected` holds its slug. It keeps nothing: a switch asks for its change (`toggled`).
ColumnLayout {
    id: root

    // The catalog by section (permissionSection: group, items of permissionDef).
    property var sections: []
    // The slugs that are on.
    property var selected: []
    property string header

    signal toggled(string slug, bool on)

    Layout.fillWidth: true
    spacing: 12

    FormSection {
        objectName: "togglesHeader"
        title: root.header
    }
    // A positioner holds the repeated sections (Qt 6.4's layouts and Repeater, see the README).
    Column {
        Layout.fillWidth: true
        spacing: 12

        Repeater {
            model: root.sections

            FormSection {
                id: section
                required property var modelData
                width: root.width
                objectName: "permissionSection"
                title: modelData.group

                Column {
                    Layout.fillWidth: true
                    Repeater {
                        model: section.modelData.items
                        TeamSwitchRow {
                            required property var modelData
                            objectName: "permission_" + modelData.slug
                            width: parent.width
                            text: modelData.name
                            checked: root.selected.indexOf(modelData.slug) >= 0
                            onToggled: on => root.toggled(modelData.slug, on)
                        }
                    }
                }
            }
        }
    }
}
