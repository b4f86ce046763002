#pragma once

#include "engine/engineservices.h"
#include "orderdetail/ordercustomerloader.h"
#include "orderdetail/orderdetailrows.h"
#include "orderdetail/orderprintstate.h"
#include "orders/cartlistmodel.h"
#include "orders/ordercart.h"
#include "orders/ordercustomerchooser.h"
#include "orders/orderlistfield.h"
#include "orders/orderlistfilters.h"
#include "orders/orderlistmenus.h"
#include "orders/orderlistmodel.h"
#include "orders/orderoptionsform.h"
#include "orderdetail/orderpaymentviewmodel.h"
#include "orders/orderproductsearch.h"
#include "orders/ordersheethost.h"
#include "orders/ordersscreencontroller.h"
#include "orders/orderstatuscatalog.h"
#include "orders/ordersubmitstate.h"
#include "orders/ordersviewmodel.h"
#include "orders/orderviewmodel.h"
#include "orders/searchasyoutype.h"
#include "orderdetail/shiporderviewmodel.h"
#include "shipping/shippingquotelistmodel.h"

#include <QQmlEngine>

// The ship sheet's view model, made by the sheet's opener (one per presentation) and kept by it.
struct ShipOrderViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ShipOrderViewModel)
    QML_NAMED_ELEMENT(ShipOrderViewModel)
    QML_UNCREATABLE("Made by the sheet's opener")
};

// The order customer screen's load of the customer and the labels, one per screen.
struct OrderCustomerLoaderForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderCustomerLoader)
    QML_NAMED_ELEMENT(OrderCustomerLoader)
};

// The payment section's view model, made and owned by the order detail's state.
struct OrderPaymentViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderPaymentViewModel)
    QML_NAMED_ELEMENT(OrderPaymentViewModel)
    QML_UNCREATABLE("The order detail makes it")
};

struct ShippingQuoteListModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ShippingQuoteListModel)
    QML_NAMED_ELEMENT(ShippingQuoteListModel)
    QML_UNCREATABLE("Owned by its view model")
};

// What an order sheet keeps for one presentation: the sheet makes one and drops it on closing.
struct OrderSheetHostForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderSheetHost)
    QML_NAMED_ELEMENT(OrderSheetHost)
};

struct OrderViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderViewModel)
    QML_NAMED_ELEMENT(OrderViewModel)
    QML_UNCREATABLE("The order sheet's host makes the order form's view model")
};

struct CartListModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CartListModel)
    QML_NAMED_ELEMENT(CartListModel)
    QML_UNCREATABLE("The order form's view model owns its cart")
};

struct SearchAsYouTypeForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::SearchAsYouType)
    QML_NAMED_ELEMENT(SearchAsYouType)
    QML_UNCREATABLE("The order sheet's host makes the pickers' searches")
};

// The orders screen's own state, one per screen, given the session and the status catalog by the screen.
struct OrdersScreenControllerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrdersScreenController)
    QML_NAMED_ELEMENT(OrdersScreenController)
};

struct OrdersViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrdersViewModel)
    QML_NAMED_ELEMENT(OrdersViewModel)
    QML_UNCREATABLE("The orders screen makes its view model")
};

struct OrderListModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderListModel)
    QML_NAMED_ELEMENT(OrderListModel)
    QML_UNCREATABLE("The orders view model owns its list")
};

// The one status catalog that the main view keeps loaded for the selected workspace (from the engine's
// services); an engine without one gets a catalog of the built-in statuses of its own.
struct OrderStatuses {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderStatusCatalog)
    QML_SINGLETON
    QML_NAMED_ELEMENT(OrderStatuses)

public:
    static marovelle::OrderStatusCatalog* create(QQmlEngine* engine, QJSEngine*)
    {
        auto* catalog = dynamic_cast<marovelle::OrderStatusCatalog*>(EngineServices::of(engine).mainView.orderStatuses);
        if (!catalog)
            catalog = new marovelle::OrderStatusCatalog(engine);
        QJSEngine::setObjectOwnership(catalog, QJSEngine::CppOwnership);
        return catalog;
    }
};

// The order form's faces, one per section; the form makes them.
struct OrderProductSearchForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderProductSearch)
    QML_ANONYMOUS
};

struct OrderCartForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderCart)
    QML_ANONYMOUS
};

struct OrderCustomerChooserForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderCustomerChooser)
    QML_ANONYMOUS
};

struct OrderOptionsFormForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderOptionsForm)
    QML_ANONYMOUS
};

struct OrderSubmitStateForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderSubmitState)
    QML_ANONYMOUS
};

// The records the order form's sections list.
struct OrderProductRowForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderProductRow)
    QML_VALUE_TYPE(orderProductRow)
};

struct OrderCustomerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderCustomer)
    QML_VALUE_TYPE(orderCustomer)
};

struct OrderOptionDefForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderOptionDef)
    QML_VALUE_TYPE(orderOptionDef)
};

struct OrderOptionEntryForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderOptionEntry)
    QML_VALUE_TYPE(orderOptionEntry)
};

struct OrderPrintStateForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderPrintState)
    QML_ANONYMOUS
};

// The orders screen's two faces and the records of its menus.
struct OrderListMenusForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderListMenus)
    QML_ANONYMOUS
};

struct OrderListFiltersForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderListFilters)
    QML_ANONYMOUS
};

struct OrderStatusChipForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderStatusChip)
    QML_VALUE_TYPE(orderStatusChip)
};

struct OrderListFieldForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderListField)
    QML_VALUE_TYPE(orderListField)
};

struct OrderSortFieldForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderSortField)
    QML_VALUE_TYPE(orderSortField)
};

// The order detail's texts.
struct OrderDetailRowsForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderDetailRows)
    QML_VALUE_TYPE(orderDetailRows)
};

struct OrderDetailLineRowForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderDetailLineRow)
    QML_VALUE_TYPE(orderDetailLineRow)
};

struct OrderDetailOptionRowForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderDetailOptionRow)
    QML_VALUE_TYPE(orderDetailOptionRow)
};

struct OrderDetailQRRowForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderDetailQRRow)
    QML_VALUE_TYPE(orderDetailQRRow)
};

struct OrderDetailShippingRowForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::OrderDetailShippingRow)
    QML_VALUE_TYPE(orderDetailShippingRow)
};
