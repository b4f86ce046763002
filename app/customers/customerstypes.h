#pragma once

#include "customers/customerlistmodel.h"
#include "customers/customersscreenstate.h"
#include "customers/customersviewmodel.h"
#include "customers/labelpicker.h"
#include "customers/newcustomereditor.h"

#include <QQmlEngine>

// The customers screen's own state, one per screen, given the session by the screen.
struct CustomersScreenStateForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CustomersScreenState)
    QML_NAMED_ELEMENT(CustomersScreenState)
};

// What the screen's state hands to the list and the sheets; made in C++ only.
struct CustomersViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CustomersViewModel)
    QML_NAMED_ELEMENT(CustomersViewModel)
    QML_UNCREATABLE("The customers screen makes its view model")
};

struct CustomerListModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CustomerListModel)
    QML_NAMED_ELEMENT(CustomerListModel)
    QML_UNCREATABLE("The customers view model owns its list")
};

struct LabelPickerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::LabelPicker)
    QML_NAMED_ELEMENT(LabelPicker)
    QML_UNCREATABLE("The customers screen makes the label picker")
};

struct NewCustomerEditorForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::NewCustomerEditor)
    QML_NAMED_ELEMENT(NewCustomerEditor)
    QML_UNCREATABLE("The customers screen makes the new-customer form")
};
