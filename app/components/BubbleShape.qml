import QtQuick
import QtQuick.Shapes

// A bubble's shape with four separate corner radii: [topLeft, topRight, bottomRight, bottomLeft]; filled,
// or outlined inside its edge (optionally dashed: `dash` points drawn, `dash` skipped).
// Every chat row has one, so it is a single path element: the outline as path text, made again only when
// the size or the corners change.
Shape {
    id: root

    property var corners: [19, 19, 19, 19]
    property color color: "transparent"
    property color strokeColor: "transparent"
    property real strokeWidth: 0
    property real dash: 0
    // The outline runs half its width inside the edge.
    readonly property real inset: strokeWidth / 2

    // Clockwise from the end of the top-left corner; a corner of radius 0 is a plain turn.
    readonly property string outline: {
        const limit = Math.min(width, height) / 2
        const r = [0, 1, 2, 3].map(i => Math.max(0, Math.min(corners[i], limit)))
        const a = inset
        const w = width - inset
        const h = height - inset
        const arc = (radius, x, y) => radius > 0 ? " A " + radius + " " + radius + " 0 0 1 " + x + " " + y : ""
        return "M " + (a + r[0]) + " " + a
            + " L " + (w - r[1]) + " " + a + arc(r[1], w, a + r[1])
            + " L " + w + " " + (h - r[2]) + arc(r[2], w - r[2], h)
            + " L " + (a + r[3]) + " " + h + arc(r[3], a, h - r[3])
            + " L " + a + " " + (a + r[0]) + arc(r[0], a + r[0], a)
            + " Z"
    }

    ShapePath {
        fillColor: root.color
        strokeColor: root.strokeColor
        strokeWidth: root.strokeWidth > 0 ? root.strokeWidth : -1
        strokeStyle: root.dash > 0 ? ShapePath.DashLine : ShapePath.SolidLine
        dashPattern: root.dash > 0 ? [root.dash / Math.max(1, root.strokeWidth), root.dash / Math.max(1, root.strokeWidth)] : [4, 2]
        PathSvg { path: root.outline }
    }
}
