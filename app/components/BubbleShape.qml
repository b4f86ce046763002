import QtQuick
import QtQuick.Shapes

// A bubble's fill with four separate corner radii: [topLeft, topRight, bottomRight, bottomLeft].
Shape {
    id: root

    property var corners: [19, 19, 19, 19]
    property color color: "transparent"
    readonly property real tl: Math.min(corners[0], width / 2, height / 2)
    readonly property real tr: Math.min(corners[1], width / 2, height / 2)
    readonly property real br: Math.min(corners[2], width / 2, height / 2)
    readonly property real bl: Math.min(corners[3], width / 2, height / 2)

    ShapePath {
        fillColor: root.color
        strokeWidth: -1
        startX: root.tl
        startY: 0
        PathLine { x: root.width - root.tr; y: 0 }
        PathArc { x: root.width; y: root.tr; radiusX: root.tr; radiusY: root.tr }
        PathLine { x: root.width; y: root.height - root.br }
        PathArc { x: root.width - root.br; y: root.height; radiusX: root.br; radiusY: root.br }
        PathLine { x: root.bl; y: root.height }
        PathArc { x: 0; y: root.height - root.bl; radiusX: root.bl; radiusY: root.bl }
        PathLine { x: 0; y: root.tl }
        PathArc { x: root.tl; y: 0; radiusX: root.tl; radiusY: root.tl }
    }
}
