#pragma once

#include "customerdetailcontroller.h"

#include <QObject>

namespace marovelle {

// What went wrong with the customer detail's two quick edits (the rename and the address), as the screen's
// alerts show it until dismissed. A face of the controller, which saves and dismisses.
class CustomerDetailEditFailures : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString renameError READ renameError NOTIFY renameErrorChanged)
    Q_PROPERTY(bool hasRenameError READ hasRenameError NOTIFY renameErrorChanged)
    Q_PROPERTY(QString addressError READ addressError NOTIFY addressErrorChanged)
    Q_PROPERTY(bool hasAddressError READ hasAddressError NOTIFY addressErrorChanged)

public:
    explicit CustomerDetailEditFailures(CustomerDetailController& detail);

    QString renameError() const { return m_detail.renameErrorText(); }
    bool hasRenameError() const { return m_detail.hasRenameError(); }
    QString addressError() const { return m_detail.addressErrorText(); }
    bool hasAddressError() const { return m_detail.hasAddressError(); }

Q_SIGNALS:
    void renameErrorChanged();
    void addressErrorChanged();

private:
    CustomerDetailController& m_detail;
};

} // namespace marovelle
