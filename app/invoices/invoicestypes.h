#pragma once

#include "invoices/invoicebuyerform.h"
#include "invoices/invoicecatalogue.h"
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

// The invoice form's faces, one per section; the form makes them.
struct InvoiceCatalogueForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InvoiceCatalogue)
    QML_ANONYMOUS
};

struct InvoiceBuyerFormForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InvoiceBuyerForm)
    QML_ANONYMOUS
};

// The records the invoice form's sections show.
struct MisaChannelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::MisaChannel)
    QML_VALUE_TYPE(misaChannel)
};

struct InvoiceCatalogueRowForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InvoiceCatalogueRow)
    QML_VALUE_TYPE(invoiceCatalogueRow)
};

struct InvoiceTotalsForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InvoiceTotals)
    QML_VALUE_TYPE(invoiceTotals)
};

struct InvoiceLookupHintForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InvoiceLookupHint)
    QML_VALUE_TYPE(invoiceLookupHint)
};

struct InvoiceOutcomeForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::InvoiceOutcome)
    QML_VALUE_TYPE(invoiceOutcome)
};
