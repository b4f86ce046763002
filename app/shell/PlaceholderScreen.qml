import QtQuick
import Marovelle

// A list screen whose feature does not exist yet: its designed layout (the list column beside the detail
// area when wide) with the detail placeholder and no invented content.
Item {
    id: root

    property bool regular: true
    property string title
    property string systemImage
    property string message

    Component {
        id: placeholder
        DetailPlaceholder {
            title: root.title
            systemImage: root.systemImage
            message: root.message
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.regular ? wide : placeholder
    }

    Component {
        id: wide
        TwoPane {
            list: Component { Rectangle { color: Theme.barBackground } }
            detail: placeholder
        }
    }
}
