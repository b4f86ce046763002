import QtQuick
import Marovelle

// The order list's search row: editing only changes the view model's search; Return or "Tìm" reloads
// with it (the view model trims it and leaves it out when nothing remains).
SearchCapsule {
    id: root

    property OrdersViewModel viewModel

    objectName: "searchRow"
    text: viewModel ? viewModel.search : ""
    placeholder: "Mã đơn, tên khách, số điện thoại"
    buttonName: "Tìm đơn hàng"
    onEdited: text => root.viewModel.search = text
    onSubmitted: root.viewModel.startReload()
}
