import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The order's courier shipment ("Giao hàng": unit, state, fee, driver, tracking link and, while it can still
// be cancelled, the cancel button, which acts at once) and the action that opens the ship sheet.
ColumnLayout {
    id: section

    required property OrderDetailController controller
    readonly property var rows: controller.rows
    readonly property var shipping: rows.shipping
    readonly property bool hasShipment: shipping.shown

    signal shipRequested()

    Layout.fillWidth: true
    spacing: 20

    DetailSection {
        objectName: "shippingSection"
        title: "Giao hàng"
        visible: section.hasShipment

        ValueRow { objectName: "shippingUnit"; title: "Đơn vị"; value: section.shipping.unit ?? "" }
        ValueRow { objectName: "shippingState"; title: "Trạng thái"; value: section.shipping.state ?? "" }
        ValueRow {
            objectName: "shippingFee"
            visible: (section.shipping.fee ?? "") !== ""
            title: "Phí giao"
            value: section.shipping.fee ?? ""
        }
        ValueRow {
            objectName: "shippingDriver"
            visible: (section.shipping.driver ?? "") !== ""
            title: "Tài xế"
            value: section.shipping.driver ?? ""
        }
        ActionRow {
            objectName: "trackingLink"
            visible: (section.shipping.trackingUrl ?? "") !== ""
            text: "Theo dõi đơn giao"
            symbol: "location"
            onClicked: section.controller.openTracking()
        }
        ActionRow {
            objectName: "cancelShipping"
            visible: section.controller.canCancelShipping
            enabled: !section.controller.busy
            text: "Huỷ đơn giao hàng"
            symbol: "xmark.circle"
            tint: "#ff3b30"
            onClicked: section.controller.startCancelShipping()
        }
    }

    DetailSection {
        visible: section.controller.canShip
        ActionRow {
            objectName: "shipButton"
            text: "Giao hàng (AllinGo / Ahamove)"
            symbol: "shippingbox.fill"
            onClicked: section.shipRequested()
        }
    }
}
