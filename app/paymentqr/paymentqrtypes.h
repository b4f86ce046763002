#pragma once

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
