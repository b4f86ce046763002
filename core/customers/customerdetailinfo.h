#pragma once

#include "customerdetailcontroller.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

namespace marovelle {

// The customer detail's card as its header and info rows bind to it: who the customer is, how to reach them
// (the address as last saved here), the labels shown and the contacts. A face of the controller, which keeps
// the customer and the saved edits.
class CustomerDetailInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString customerId READ customerId NOTIFY customerChanged)
    Q_PROPERTY(QString phone READ phone NOTIFY customerChanged)
    Q_PROPERTY(QString email READ email NOTIFY customerChanged)
    Q_PROPERTY(QString notes READ notes NOTIFY customerChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY customerChanged)
    Q_PROPERTY(QString shownAddress READ shownAddress NOTIFY addressChanged)
    Q_PROPERTY(bool hasAddress READ hasAddress NOTIFY addressChanged)
    Q_PROPERTY(QStringList labelIds READ labelIds NOTIFY labelIdsChanged)
    // CustomerContactRow values in the record's order.
    Q_PROPERTY(QVariantList contacts READ contacts NOTIFY customerChanged)
    // "Chưa có thông tin liên hệ": nothing to show and nothing to add.
    Q_PROPERTY(bool infoEmpty READ infoEmpty NOTIFY infoChanged)

public:
    explicit CustomerDetailInfo(CustomerDetailController& detail);

    QString customerId() const { return m_detail.customerId(); }
    QString phone() const { return m_detail.phone(); }
    QString email() const { return m_detail.email(); }
    QString notes() const { return m_detail.notes(); }
    QString avatarUrl() const { return m_detail.avatarUrl(); }
    QString shownAddress() const { return m_detail.shownAddress(); }
    bool hasAddress() const { return m_detail.hasAddress(); }
    QStringList labelIds() const { return m_detail.labelIds(); }
    QVariantList contacts() const;
    bool infoEmpty() const { return m_detail.infoEmpty(); }

Q_SIGNALS:
    void customerChanged();
    void addressChanged();
    void labelIdsChanged();
    void infoChanged();

private:
    CustomerDetailController& m_detail;
};

} // namespace marovelle
