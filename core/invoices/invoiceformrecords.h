#pragma once

#include "misarecords.h"

#include <QObject>

namespace marovelle {

// What the last tax-code lookup found, as the buyer section shows it: the text and whether it warns (amber)
// or confirms (green). A lookup always has text, so an empty one means none was made.
struct InvoiceLookupHint {
    Q_GADGET
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool warning MEMBER warning)

public:
    QString text;
    bool warning = false;

    bool operator==(const InvoiceLookupHint&) const = default;
};

// The made invoice as the result panel shows it: whether the request id had made it before, and the total
// and MISA reference when the reply carried them.
struct InvoiceOutcome {
    Q_GADGET
    Q_PROPERTY(bool duplicate MEMBER duplicate)
    Q_PROPERTY(bool hasTotal MEMBER hasTotal)
    Q_PROPERTY(double total MEMBER total)
    Q_PROPERTY(bool hasRefId MEMBER hasRefId)
    Q_PROPERTY(QString refId MEMBER refId)

public:
    bool duplicate = false;
    bool hasTotal = false;
    double total = 0;
    bool hasRefId = false;
    QString refId;

    bool operator==(const InvoiceOutcome&) const = default;

    static InvoiceOutcome of(const InvoiceResult& result);
};

} // namespace marovelle
