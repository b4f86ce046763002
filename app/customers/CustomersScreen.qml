import QtQuick
import QtQuick.Controls
import Marovelle

// The customers tab: the list pane beside the detail pane when wide, else one navigation stack of the list
// and the pushed customer pages. Its state (one view model for the screen's life, the selection, the path,
// the call list, the sheets) is C++; the shell makes a new screen for every workspace.
Item {
    id: root

    // The signed-in session.
    property AppSession session
    property bool regular: true
    // The main view's hotline call list; null until the main view has one.
    property var calls: null
    // The list as the hotline screen takes it; a stand-in that only counts (the shell's tests) opens nothing.
    readonly property CallsViewModel callsModel: calls as CallsViewModel
    readonly property int waitingCount: callsModel ? callsModel.waitingCount : calls ? calls.count : 0
    readonly property alias screenState: customersState

    objectName: "customersScreen"

    CustomersController {
        id: customersState
        session: root.session
        wide: root.regular
    }

    // A chat renamed this customer's contact: the list shows the name the service now holds.
    Connections {
        target: CustomerNames
        function onRenamed(customerId: string, name: string) {
            if (customersState.model)
                customersState.model.applyName(name, customerId)
        }
    }

    Loader {
        objectName: "layout"
        anchors.fill: parent
        sourceComponent: root.regular ? wideLayout : stackedLayout
    }

    // The calls button opens the hotline call list beside the list or on the stack; without a call list model
    // (a member who may not view the inbox) the placeholder shows beside the list and the page stays empty.
    // A chosen customer shows its CustomerDetailView.
    Component {
        id: callsScreen
        CallsView {
            model: root.callsModel
        }
    }
    Component {
        id: placeholder
        DetailPlaceholder {
            objectName: "detailPlaceholder"
            title: "Chọn một khách hàng"
            systemImage: "person.2"
            message: "Chọn khách hàng ở danh sách bên trái để xem thông tin và hội thoại."
        }
    }

    Component {
        id: wideLayout
        TwoPane {
            listWidth: 360
            list: Component {
                CustomersPane {
                    screenState: customersState
                    wide: true
                    waitingCount: root.waitingCount
                }
            }
            detail: Component {
                Item {
                    objectName: customersState.hasSelection ? "customerDetail" : "detailSide"
                    property string customerId: customersState.selectedId
                    Loader {
                        anchors.fill: parent
                        active: !customersState.hasSelection
                        sourceComponent: customersState.showCalls && root.callsModel ? callsScreen : placeholder
                    }
                    // A fresh detail for every customer chosen: a new model list makes a new delegate.
                    Repeater {
                        model: customersState.hasSelection ? [customersState.selectedId] : []
                        delegate: Component {
                            CustomerDetailView {
                                required property string modelData
                                width: parent ? parent.width : 0
                                height: parent ? parent.height : 0
                                session: root.session
                                host: customersState
                                customerId: modelData
                                labelChooser: customersState.model ? customersState.model.labelChooser : null
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: stackedLayout
        StackView {
            id: stack
            objectName: "customersStack"
            initialItem: CustomersPane {
                screenState: customersState
                wide: false
                waitingCount: root.waitingCount
            }

            // The pages above the list follow the path, with the call page on top while it is shown.
            function sync() {
                const wanted = customersState.path.map(id => ({ customerId: id }))
                if (customersState.showCalls)
                    wanted.push({ customerId: "" })
                let keep = 0
                while (keep < wanted.length && keep + 1 < depth
                       && get(keep + 1)["customerId"] === wanted[keep].customerId)
                    ++keep
                if (depth > keep + 1)
                    pop(get(keep), StackView.Immediate)
                for (let i = keep; i < wanted.length; ++i)
                    push(stackPage, wanted[i], StackView.Immediate)
            }

            Connections {
                target: customersState
                function onPathChanged() { stack.sync() }
                function onShowCallsChanged() { stack.sync() }
            }
            Component.onCompleted: sync()
        }
    }

    component StackPage: Page {
        id: page
        // The customer shown, or "" for the call page.
        property string customerId

        objectName: customerId !== "" ? "customerPage" : "callsPage"
        background: Rectangle { color: "white" }
        header: ToolBar {
            background: Rectangle { color: Theme.barBackground }
            // Its pieces are placed by hand, so the bar takes its height from the button.
            contentHeight: backButton.implicitHeight
            ToolButton {
                id: backButton
                objectName: "backButton"
                text: "‹ Khách hàng"
                Accessible.name: "Quay lại"
                onClicked: page.customerId !== "" ? customersState.popTo(page.StackView.index - 1)
                                                  : customersState.closeCalls()
            }
            // The shown customer's name, inline.
            Label {
                objectName: "pageTitle"
                anchors.verticalCenter: backButton.verticalCenter
                x: (page.width - width) / 2
                width: Math.min(implicitWidth, Math.max(0, page.width - 2 * backButton.width - 16))
                text: page.customerId === "" ? (root.callsModel ? "Lịch sử cuộc gọi" : "")
                      : pageContent.item ? (pageContent.item as CustomerDetailView).title : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.bold: true
            }
        }
        Loader {
            id: pageContent
            anchors.fill: parent
            sourceComponent: page.customerId !== "" ? customerPage : root.callsModel ? stackedCalls : null
        }
        Component {
            id: stackedCalls
            // The page's bar carries the title.
            CallsView {
                model: root.callsModel
                showsTitle: false
            }
        }
        Component {
            id: customerPage
            CustomerDetailView {
                session: root.session
                host: customersState
                customerId: page.customerId
                labelChooser: customersState.model ? customersState.model.labelChooser : null
            }
        }
    }

    Component {
        id: stackPage
        StackPage {}
    }

    NewCustomerSheet {
        objectName: "newCustomerSheet"
        editor: customersState.newCustomer
        onClosed: customersState.endNewCustomer()
    }
}
