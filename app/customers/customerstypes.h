#pragma once

#include "customers/customercalllistmodel.h"
#include "customers/customerdetailcalllog.h"
#include "customers/customerdetailcontroller.h"
#include "customers/customerdetaileditfailures.h"
#include "customers/customerdetailinfo.h"
#include "customers/customerfieldlistmodel.h"
#include "customers/customerfieldsviewmodel.h"
#include "customers/customerlistmodel.h"
#include "customers/customerscontroller.h"
#include "customers/customersviewmodel.h"
#include "customers/labelchooser.h"
#include "customers/labelpicker.h"
#include "customers/newcustomereditor.h"

#include <QQmlEngine>

// The customers screen's own state, one per screen, given the session by the screen.
struct CustomersControllerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CustomersController)
    QML_NAMED_ELEMENT(CustomersController)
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

// One customer's detail screen, made by the screen and given its session and customer by the host.
struct CustomerDetailControllerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CustomerDetailController)
    QML_NAMED_ELEMENT(CustomerDetailController)
};

// The customer detail's faces, one per part of the screen; the controller makes them.
struct CustomerDetailInfoForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CustomerDetailInfo)
    QML_ANONYMOUS
};

struct CustomerDetailEditFailuresForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CustomerDetailEditFailures)
    QML_ANONYMOUS
};

struct CustomerDetailCallLogForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CustomerDetailCallLog)
    QML_ANONYMOUS
};

struct CustomerContactRowForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CustomerContactRow)
    QML_VALUE_TYPE(customerContactRow)
};

struct CustomerFieldsViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CustomerFieldsViewModel)
    QML_NAMED_ELEMENT(CustomerFieldsViewModel)
    QML_UNCREATABLE("The customer detail makes its custom fields model")
};

struct CustomerFieldListModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CustomerFieldListModel)
    QML_NAMED_ELEMENT(CustomerFieldListModel)
    QML_UNCREATABLE("The customer detail makes its field rows")
};

struct CustomerCallListModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CustomerCallListModel)
    QML_NAMED_ELEMENT(CustomerCallListModel)
    QML_UNCREATABLE("The customer detail makes its call list")
};

struct LabelChooserForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::LabelChooser)
    QML_NAMED_ELEMENT(LabelChooser)
    QML_UNCREATABLE("Whoever loads the labels owns their chooser")
};

// A label as the chooser hands it out.
struct CustomerLabelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CustomerLabel)
    QML_VALUE_TYPE(customerLabel)
};
