#pragma once

#include "invoices/invoicelinemodel.h"
#include "invoices/invoicesheethost.h"
#include "invoices/invoiceviewmodel.h"

#include <QQmlEngine>

// What the invoice sheet keeps for one presentation: the sheet makes one and drops it on closing.
struct InvoiceSheetHostForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InvoiceSheetHost)
    QML_NAMED_ELEMENT(InvoiceSheetHost)
};

struct InvoiceViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InvoiceViewModel)
    QML_NAMED_ELEMENT(InvoiceViewModel)
    QML_UNCREATABLE("The invoice sheet's host makes the invoice form's view model")
};

struct InvoiceLineModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InvoiceLineModel)
    QML_NAMED_ELEMENT(InvoiceLineModel)
    QML_UNCREATABLE("The invoice view model owns its lines")
};
