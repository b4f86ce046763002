import QtQuick
import QtQuick.Shapes

// A bubble's shape with four separate corner radii: [topLeft, topRight, bottomRight, bottomLeft]; filled,
// or outlined inside its edge (optionally dashed: `dash` points drawn, `dash` skipped).
Shape {
    id: root

    property var corners: [19, 19, 19, 19]
    property color color: "transparent"
    property color strokeColor: "transparent"
    property real strokeWidth: 0
    property real dash: 0
    // The outline runs half its width inside the edge.
    readonly property real inset: strokeWidth / 2
    readonly property real w: width - inset
    readonly property real h: height - inset
    readonly property real tl: Math.min(corners[0], width / 2, height / 2)
    readonly property real tr: Math.min(corners[1], width / 2, height / 2)
    readonly property real br: Math.min(corners[2], width / 2, height / 2)
    readonly property real bl: Math.min(corners[3], width / 2, height / 2)

    ShapePath {
        fillColor: root.color
        strokeColor: root.strokeColor
        strokeWidth: root.strokeWidth > 0 ? root.strokeWidth : -1
        strokeStyle: root.dash > 0 ? ShapePath.DashLine : ShapePath.SolidLine
        dashPattern: root.dash > 0 ? [root.dash / Math.max(1, root.strokeWidth), root.dash / Math.max(1, root.strokeWidth)] : [4, 2]
        startX: root.inset + root.tl
        startY: root.inset
        PathLine { x: root.w - root.tr; y: root.inset }
        PathArc { x: root.w; y: root.inset + root.tr; radiusX: root.tr; radiusY: root.tr }
        PathLine { x: root.w; y: root.h - root.br }
        PathArc { x: root.w - root.br; y: root.h; radiusX: root.br; radiusY: root.br }
        PathLine { x: root.inset + root.bl; y: root.h }
        PathArc { x: root.inset; y: root.h - root.bl; radiusX: root.bl; radiusY: root.bl }
        PathLine { x: root.inset; y: root.inset + root.tl }
        PathArc { x: root.inset + root.tl; y: root.inset; radiusX: root.tl; radiusY: root.tl }
    }
}
