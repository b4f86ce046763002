import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl

// A text area whose placeholder may be data (the name of an order's option from the service): drawn as plain
// text. The style's placeholder reads its text as markup and fetches the pictures it names; this area leaves
// that one empty and draws `placeholder` in its place, as the style draws its own. Set `placeholder`, never
// `placeholderText`.
TextArea {
    id: control

    property string placeholder

    // The style's sizes, with this placeholder in place of its own.
    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding,
                            implicitBackgroundWidth + leftInset + rightInset,
                            plainPlaceholder.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(contentHeight + topPadding + bottomPadding,
                             implicitBackgroundHeight + topInset + bottomInset,
                             plainPlaceholder.implicitHeight + topPadding + bottomPadding)
    Accessible.description: placeholder

    PlaceholderText {
        id: plainPlaceholder
        objectName: "plainPlaceholder"
        x: control.leftPadding
        y: control.topPadding
        width: control.width - (control.leftPadding + control.rightPadding)
        height: control.height - (control.topPadding + control.bottomPadding)

        text: control.placeholder
        textFormat: Text.PlainText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: control.verticalAlignment
        visible: !control.length && !control.preeditText
                 && (!control.activeFocus || control.horizontalAlignment !== Qt.AlignHCenter)
        elide: Text.ElideRight
        renderType: control.renderType
    }
}
