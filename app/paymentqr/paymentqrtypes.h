#pragma once

#include "paymentqr/paymentqraccountchooser.h"
#include "paymentqr/paymentqrorderpicker.h"
#include "paymentqr/paymentqrsending.h"
#include "paymentqr/paymentqrsheethost.h"
#include "paymentqr/paymentqrviewmodel.h"

#include <QQmlEngine>

// What the payment QR sheet keeps for one presentation: the sheet makes one and drops it on closing.
struct PaymentQRSheetHostForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PaymentQRSheetHost)
    QML_NAMED_ELEMENT(PaymentQRSheetHost)
};

struct PaymentQRViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PaymentQRViewModel)
    QML_NAMED_ELEMENT(PaymentQRViewModel)
    QML_UNCREATABLE("The payment QR sheet's host makes the payment QR form's view model")
};

// The payment QR form's faces, one per section; the form makes them.
struct PaymentQROrderPickerForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PaymentQROrderPicker)
    QML_ANONYMOUS
};

struct PaymentQRAccountChooserForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PaymentQRAccountChooser)
    QML_ANONYMOUS
};

struct PaymentQRSendingForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PaymentQRSending)
    QML_ANONYMOUS
};

// The records the payment QR form's sections show.
struct PaymentQROrderRowForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PaymentQROrderRow)
    QML_VALUE_TYPE(paymentQROrderRow)
};

struct PaymentQRAccountRowForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PaymentQRAccountRow)
    QML_VALUE_TYPE(paymentQRAccountRow)
};

struct PaymentQRBankRowForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PaymentQRBankRow)
    QML_VALUE_TYPE(paymentQRBankRow)
};

struct PaymentQRResultCardForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PaymentQRResultCard)
    QML_VALUE_TYPE(paymentQRResultCard)
};
