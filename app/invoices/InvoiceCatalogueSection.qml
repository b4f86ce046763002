pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Marovelle

// The search over the channel's MISA catalogue that the model holds: at most 30 matches as the member
// types, without accents or case mattering; a tap adds the item (or raises its line) and empties the search.
ColumnLayout {
    id: section
    objectName: "catalogueSection"

    required property InvoiceViewModel model

    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        SymbolIcon {
            name: "magnifyingglass"
            color: Theme.secondaryLabel
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
        }
        PlainTextField {
            objectName: "itemSearchField"
            Layout.fillWidth: true
            placeholder: "Tìm trong danh mục MISA (" + section.model.catalogue.itemCount + " mục)"
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            text: section.model.catalogue.itemSearch
            onTextEdited: section.model.catalogue.itemSearch = text
        }
    }

    Repeater {
        objectName: "itemResults"
        model: section.model.catalogue.filteredItems
        delegate: ItemDelegate {
            id: row
            required property invoiceCatalogueRow modelData
            required property int index
            objectName: "itemResult_" + index
            Layout.fillWidth: true
            padding: 6
            onClicked: section.model.addItem(row.modelData.id)
            contentItem: RowLayout {
                spacing: 8
                ColumnLayout {
                    spacing: 2
                    Layout.fillWidth: true
                    Label {
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        text: row.modelData.detail
                        textFormat: Text.PlainText
                        color: Theme.secondaryLabel
                        font.pixelSize: 12
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
                Label {
                    text: row.modelData.price
                    color: Theme.secondaryLabel
                    font.pixelSize: 14
                }
                SymbolIcon {
                    name: "plus.circle.fill"
                    color: Theme.blue
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                }
            }
        }
    }

    Label {
        objectName: "noMatch"
        visible: section.model.catalogue.noMatch
        text: "Không có hàng hóa nào khớp"
        color: Theme.secondaryLabel
        font.pixelSize: 12
    }
}
