import QtQuick
import QtQuick.Controls
import Marovelle

// The list column of the orders screen, the same in both layouts: the search row, the status chips, the
// range menu with the service's count, the sort menu with the fields button, the rows (paged as they come
// into view), a spinner row while a page loads, the state overlay and pull to refresh. Everything it shows
// lives in the view model and the screen's controller.
Item {
    id: root

    property OrdersScreenController controller
    readonly property OrdersViewModel viewModel: controller ? controller.model : null
    // The two-pane layout: a row tap selects (and the selected row is tinted); else a row tap opens it.
    property bool selectable: false
    property string selectedId
    readonly property alias list: list

    signal picked(string orderId)
    signal opened(string orderId)
    signal pickFields()

    function appeared() {
        // Only an empty list loads its first page: coming back keeps what was loaded.
        if (root.viewModel && root.viewModel.orders.count === 0 && !root.viewModel.isLoading)
            root.viewModel.startReload()
    }

    // A menu or fields button: a symbol and a title in blue.
    component SymbolButton: AbstractButton {
        id: symbolButton

        property string symbol

        padding: 4
        font.pixelSize: 14
        font.weight: Font.Medium
        Accessible.name: text
        contentItem: Row {
            spacing: 5

            SymbolIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                name: symbolButton.symbol
                color: Theme.blue
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: symbolButton.text
                textFormat: Text.PlainText
                font: symbolButton.font
                color: Theme.blue
            }
        }
    }

    // The menus' entries that come from lists: the ranges, and the sort fields between the two separators
    // after the two directions (made again when the option definitions arrive).
    function fillMenus() {
        if (!root.controller)
            return
        while (rangeMenu.count > 0)
            rangeMenu.takeItem(0).destroy()
        const titles = root.controller.menus.rangeTitles
        for (let i = 0; i < titles.length; ++i)
            rangeMenu.addItem(rangeEntry.createObject(rangeMenu.contentItem, { text: titles[i], rangeIndex: i }))
        while (sortMenu.count > 5)
            sortMenu.takeItem(3).destroy()
        root.controller.menus.sortFields.forEach((field, index) =>
            sortMenu.insertItem(3 + index, sortEntry.createObject(sortMenu.contentItem, { text: field.title, fieldId: field.id })))
    }

    Component {
        id: rangeEntry
        PlainMenuItem {
            property int rangeIndex
            objectName: "range_" + rangeIndex
            checkable: true
            checked: root.controller !== null && root.controller.filters.range === rangeIndex
            onTriggered: root.controller.filters.range = rangeIndex
        }
    }
    Component {
        id: sortEntry
        PlainMenuItem {
            property string fieldId
            objectName: "sort_" + fieldId
            checkable: true
            checked: root.controller !== null && root.controller.filters.sortField === fieldId
            onTriggered: root.controller.chooseSortField(fieldId)
        }
    }
    Connections {
        target: root.controller
        function onOptionsChanged() { root.fillMenus() }
    }

    Component.onCompleted: {
        fillMenus()
        if (visible)
            appeared()
    }

    onVisibleChanged: if (visible) appeared()

    Connections {
        target: root.viewModel
        function onSearchChanged() {
            if (root.viewModel.search === "")
                root.viewModel.startReload()
        }
    }

    Column {
        id: topBar
        objectName: "listTop"
        width: parent.width
        topPadding: 8
        bottomPadding: 4
        spacing: 6

        OrderSearchBar {
            x: 16
            width: parent.width - 32
            viewModel: root.viewModel
        }
        Flickable {
            objectName: "chipsRow"
            x: 16
            width: parent.width - 32
            height: chips.height + 8
            contentWidth: chips.width
            flickableDirection: Flickable.HorizontalFlick
            clip: true

            Row {
                id: chips
                y: 4
                spacing: 8

                FilterChip {
                    objectName: "chipAll"
                    text: "Tất cả"
                    selected: root.controller !== null && root.controller.filters.status === ""
                    onClicked: root.controller.setStatusFilter("")
                }
                Repeater {
                    model: root.controller ? root.controller.menus.statuses : []
                    delegate: FilterChip {
                        required property var modelData
                        objectName: "chip_" + modelData.key
                        text: modelData.name
                        // By key: a renamed or recoloured status keeps its chip selected.
                        selected: root.controller.filters.status === modelData.key
                        onClicked: root.controller.setStatusFilter(modelData.key)
                    }
                }
            }
        }
        Item {
            x: 16
            width: parent.width - 32
            height: rangeButton.implicitHeight

            SymbolButton {
                id: rangeButton
                objectName: "rangeButton"
                anchors.verticalCenter: parent.verticalCenter
                text: root.controller ? root.controller.menus.rangeTitles[root.controller.filters.range] : ""
                symbol: "calendar"
                onClicked: rangeMenu.popup(rangeButton, 0, rangeButton.height)

                Menu {
                    id: rangeMenu
                    objectName: "rangeMenu"
                    title: "Thời gian"
                }
            }
            Label {
                objectName: "countLabel"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: root.viewModel ? root.viewModel.total + " đơn" : ""
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.secondaryLabel
            }
        }
        Item {
            x: 16
            width: parent.width - 32
            height: sortButton.implicitHeight

            SymbolButton {
                id: sortButton
                objectName: "sortButton"
                anchors.verticalCenter: parent.verticalCenter
                text: root.controller ? root.controller.filters.sortLabel : ""
                Accessible.name: "Sắp xếp danh sách đơn hàng"
                symbol: "arrow.up.arrow.down"
                onClicked: sortMenu.popup(sortButton, 0, sortButton.height)

                Menu {
                    id: sortMenu
                    objectName: "sortMenu"
                    // As wide as its widest entry: the style's fixed width cut the last one short
                    // ("Mặc định (thời gian tạo, mới …"). The margins keep it inside the window.
                    readonly property real widestEntry: {
                        let widest = 0
                        for (let i = 0; i < count; ++i) {
                            const entry = itemAt(i)
                            if (entry)
                                widest = Math.max(widest, entry.implicitWidth)
                        }
                        return widest
                    }
                    width: Math.max(implicitWidth, widestEntry + leftPadding + rightPadding)
                    MenuItem {
                        objectName: "sortAscending"
                        text: "Tăng dần ↑"
                        checkable: true
                        checked: root.controller !== null && root.controller.filters.sortAscending
                        onTriggered: root.controller.setSortAscending(true)
                    }
                    MenuItem {
                        objectName: "sortDescending"
                        text: "Giảm dần ↓"
                        checkable: true
                        checked: root.controller !== null && !root.controller.filters.sortAscending
                        onTriggered: root.controller.setSortAscending(false)
                    }
                    MenuSeparator {}
                    MenuSeparator {}
                    MenuItem {
                        objectName: "sortDefault"
                        text: "Mặc định (thời gian tạo, mới nhất trước)"
                        onTriggered: root.controller.resetSort()
                    }
                }
            }
            SymbolButton {
                objectName: "fieldsButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "Hiển thị (" + (root.controller ? root.controller.listFields.length : 0) + "/2)"
                Accessible.name: "Chọn trường hiển thị thêm ở danh sách"
                symbol: "slider.horizontal.3"
                onClicked: root.pickFields()
            }
        }
    }

    ListView {
        id: list
        objectName: "orderList"
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        // Rows scrolled away are handed to the rows scrolled in, not destroyed and made again: a row takes all it
        // shows from its order.
        reuseItems: true
        boundsBehavior: Flickable.DragOverBounds
        model: root.viewModel ? root.viewModel.orders : null

        // Pull to refresh: the indicator stays until the reload has ended.
        onDragEnded: if (contentY < originY - 70) root.controller.refresh()

        delegate: ItemDelegate {
            id: row

            required property int index
            // The drawing below, by its type (an id would make the deferred content item immediate).
            readonly property OrderRowDrawing drawing: contentItem as OrderRowDrawing

            objectName: "orderRow"
            width: ListView.view.width
            leftPadding: 16
            rightPadding: 16
            highlighted: row.drawing !== null && row.drawing.selected
            Accessible.name: row.drawing ? row.drawing.orderNumber : ""

            // Reads its order from the list's model and its texts from the controller (see OrderRowDrawing).
            contentItem: OrderRow {
                objectName: "orderRowDrawing"
                rows: list.model
                row: row.index
                controller: root.controller
                selectedId: root.selectable ? root.selectedId : ""
                statuses: root.controller.menus.statuses
                textColor: row.palette.windowText
            }
            // The list lies on the pane's white: only the picked row draws a background.
            background: Rectangle {
                visible: row.highlighted
                color: Qt.rgba(Theme.blue.r, Theme.blue.g, Theme.blue.b, 0.12)
            }

            onClicked: root.selectable ? root.picked(row.drawing.orderId) : root.opened(row.drawing.orderId)
            // A row made or handed over near the end asks for the next page.
            Component.onCompleted: root.viewModel.startLoadMoreIfNeeded(row.drawing.orderId, 8)
            ListView.onReused: root.viewModel.startLoadMoreIfNeeded(row.drawing.orderId, 8)
        }

        footer: Item {
            width: ListView.view.width
            height: root.viewModel && root.viewModel.isLoadingMore ? 48 : 0

            BusyIndicator {
                objectName: "moreSpinner"
                anchors.centerIn: parent
                running: root.viewModel !== null && root.viewModel.isLoadingMore
                visible: running
            }
        }

        BusyIndicator {
            objectName: "refreshIndicator"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 4
            running: root.controller !== null && root.controller.refreshing
            visible: running
        }
    }

    // The state overlay, centred over the rows; a failed reload over rows shows nothing.
    Item {
        objectName: "overlay"
        anchors.fill: list

        BusyIndicator {
            objectName: "loadingSpinner"
            anchors.centerIn: parent
            running: root.viewModel !== null && root.viewModel.isLoading
            visible: running
        }
        EmptyStateView {
            objectName: "errorState"
            anchors.fill: parent
            visible: root.viewModel !== null && !root.viewModel.isLoading && root.viewModel.orders.count === 0
                     && root.viewModel.hasError
            title: "Không tải được"
            systemImage: "wifi.exclamationmark"
            message: root.viewModel ? root.viewModel.errorMessage : ""

            Button {
                objectName: "retryButton"
                text: "Thử lại"
                onClicked: root.viewModel.startReload()
            }
        }
        EmptyStateView {
            objectName: "emptyState"
            anchors.fill: parent
            visible: root.viewModel !== null && !root.viewModel.isLoading && root.viewModel.orders.count === 0
                     && !root.viewModel.hasError
            title: root.controller && root.controller.filters.filtered ? "Không có đơn phù hợp" : "Chưa có đơn hàng"
            systemImage: "cart"
        }
    }
}
