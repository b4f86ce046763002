#pragma once

#include "shipping/shiporderviewmodel.h"
#include "shipping/shippingquotelistmodel.h"

#include <QQmlEngine>

// The ship sheet's view model, made by the sheet's opener (one per presentation) and kept by it.
struct ShipOrderViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ShipOrderViewModel)
    QML_NAMED_ELEMENT(ShipOrderViewModel)
    QML_UNCREATABLE("Made by the sheet's opener")
};

struct ShippingQuoteListModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ShippingQuoteListModel)
    QML_NAMED_ELEMENT(ShippingQuoteListModel)
    QML_UNCREATABLE("Owned by its view model")
};
