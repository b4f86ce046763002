import QtQuick
import QtQuick.Controls
import Marovelle

// The list pane of the customers screen: the search row with the count line, the label filter chips, the
// rows (paged as they come into view), the spinner at the end while a page loads, the state overlay, pull to
// refresh and tagging through the label picker. Everything it shows lives in the view model.
Item {
    id: root

    property CustomersViewModel viewModel
    property CustomersController screenState
    // The two-pane layout: a row tap picks (and the picked row is highlighted); else a row tap opens its page.
    property bool selectable: false
    property string selectedId
    readonly property bool canManage: screenState !== null && screenState.canManage
    readonly property alias list: list

    signal picked(string customerId)
    signal opened(string customerId)

    function appeared() {
        if (!root.viewModel)
            return
        root.viewModel.startLoadLabelsIfNeeded()
        // Only an empty list loads its first page: coming back keeps what was loaded.
        if (root.viewModel.customers.count === 0 && !root.viewModel.isLoading)
            root.viewModel.startReload()
    }
    function runSearch() {
        root.viewModel.startReload()
    }
    function tag(customerId) {
        if (root.canManage)
            root.screenState.startTagging(customerId)
    }

    Component.onCompleted: if (visible) appeared()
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

        SearchCapsule {
            objectName: "searchRow"
            x: 16
            width: parent.width - 32
            text: root.viewModel ? root.viewModel.search : ""
            placeholder: "Tên, số điện thoại, email"
            buttonName: "Tìm khách hàng"
            onEdited: text => root.viewModel.search = text
            onSubmitted: root.runSearch()
        }
        Label {
            objectName: "countLine"
            x: 20
            visible: root.viewModel !== null && root.viewModel.total >= 1
            text: root.viewModel ? "Đã tải " + root.viewModel.customers.count + " / " + root.viewModel.total
                                   + " khách" : ""
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: Theme.secondaryLabel
        }
        Flickable {
            objectName: "chipsRow"
            x: 16
            width: parent.width - 32
            height: visible ? chips.height + 8 : 0
            visible: root.viewModel !== null && root.viewModel.labelChooser.count > 0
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
                    selected: root.viewModel !== null && root.viewModel.labelFilter === undefined
                    onClicked: root.viewModel.labelFilter = undefined
                }
                Repeater {
                    model: root.viewModel ? root.viewModel.labelChooser.entries : []
                    delegate: FilterChip {
                        required property var modelData
                        objectName: "chip_" + modelData.id
                        text: modelData.name
                        hasDot: true
                        dotColor: Theme.displayColor(modelData.color)
                        selected: root.viewModel.labelFilter === modelData.id
                        onClicked: root.viewModel.labelFilter = modelData.id
                    }
                }
                FilterChip {
                    objectName: "chipNone"
                    text: "Chưa có thẻ"
                    selected: root.viewModel !== null && root.viewModel.labelFilter === "__none__"
                    onClicked: root.viewModel.labelFilter = "__none__"
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "customerList"
        anchors.top: topBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        // Rows scrolled away are handed to the rows scrolled in, not destroyed and made again: a row takes all it
        // shows from its customer.
        reuseItems: true
        boundsBehavior: Flickable.DragOverBounds
        model: root.viewModel ? root.viewModel.customers : null

        // Pull to refresh: the indicator stays until the reload has ended.
        onDragEnded: if (contentY < originY - 70) root.screenState.refresh()

        delegate: SwipeDelegate {
            id: row

            required property int index
            required property string customerId
            required property string displayName
            required property string contactLine
            required property var avatarAddress
            required property var channels
            required property var labelIds

            objectName: "customerRow"
            width: ListView.view.width
            leftPadding: 16
            rightPadding: 16
            highlighted: root.selectable && root.selectedId === customerId
            swipe.enabled: root.canManage
            Accessible.name: displayName

            contentItem: CustomerRow {
                objectName: "customerRowDrawing"
                displayName: row.displayName
                contactLine: row.contactLine
                avatarAddress: row.avatarAddress === undefined ? "" : row.avatarAddress
                channels: row.channels
                labelIds: row.labelIds
                chooser: root.viewModel.labelChooser
                taggable: root.canManage
                textColor: row.palette.windowText
                onTag: root.tag(row.customerId)
            }
            // The list lies on white: a row draws its background only when picked, or swiped over its action.
            background: Rectangle {
                visible: row.highlighted || row.swipe.position !== 0
                color: row.highlighted ? Qt.rgba(Theme.blue.r, Theme.blue.g, Theme.blue.b, 0.12) : "white"
            }
            swipe.right: Rectangle {
                objectName: "swipeTag"
                width: 96
                height: row.height
                anchors.right: parent.right
                color: Theme.blue

                Label {
                    anchors.centerIn: parent
                    text: "Gắn thẻ"
                    color: "white"
                    font.weight: Font.DemiBold
                }
                TapHandler {
                    onTapped: {
                        row.swipe.close()
                        root.tag(row.customerId)
                    }
                }
            }

            onClicked: root.selectable ? root.picked(customerId) : root.opened(customerId)
            // A row made or handed over near the end asks for the next page; one handed over starts closed.
            Component.onCompleted: root.viewModel.startLoadMoreIfNeeded(customerId, 8)
            ListView.onReused: root.viewModel.startLoadMoreIfNeeded(customerId, 8)
            ListView.onPooled: swipe.close()

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: {
                    if (!root.canManage)
                        return
                    contextMenu.customerId = row.customerId
                    contextMenu.popup()
                }
            }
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
            running: root.screenState !== null && root.screenState.refreshing
            visible: running
        }
    }

    // The state overlay, centred over the rows; the search row and the chips stay usable above them.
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
            visible: root.viewModel !== null && !root.viewModel.isLoading && root.viewModel.customers.count === 0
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
            visible: root.viewModel !== null && !root.viewModel.isLoading && root.viewModel.customers.count === 0
                     && !root.viewModel.hasError
            title: root.viewModel && (root.viewModel.search !== "" || root.viewModel.labelFilter !== undefined)
                   ? "Không tìm thấy" : "Chưa có khách hàng"
            systemImage: "person.2"
        }
    }

    // The right-click menu of a row, one for the whole list: it offers what the row's swipe offers.
    Menu {
        id: contextMenu
        objectName: "contextMenu"
        property string customerId
        MenuItem {
            text: "Gắn thẻ"
            onTriggered: root.tag(contextMenu.customerId)
        }
    }

    LabelPickerSheet {
        objectName: "labelPicker"
        picker: root.screenState ? root.screenState.picker : null
        labels: root.viewModel ? root.viewModel.labelChooser.entries : []
        onClosed: root.screenState.endTagging()
    }
}
