#pragma once

#include "customerlabel.h"

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QVariantList>

namespace marovelle {

// The workspace's customer labels as every form offers them: by name in Vietnamese order (a picker, a filter)
// and by id (a customer's chips). One class for the forms that show labels: the customers list and its
// detail, and an order's customer. The labels come from whoever loads them (setLabels); the first of a
// repeated id wins.
class LabelChooser : public QObject {
    Q_OBJECT
    // The labels by name, each a CustomerLabel (id, name, color; color undefined when the service sent none).
    Q_PROPERTY(QVariantList entries READ entries NOTIFY labelsChanged)
    Q_PROPERTY(int count READ count NOTIFY labelsChanged)

public:
    explicit LabelChooser(QObject* parent = nullptr);

    // Announces only a change.
    void setLabels(const QList<CustomerLabel>& labels);
    const QMap<QString, CustomerLabel>& byId() const { return m_byId; }
    bool isEmpty() const { return m_byId.isEmpty(); }
    int count() const { return int(m_byId.size()); }
    // By name, case-insensitively in Vietnamese order.
    const QList<CustomerLabel>& ordered() const { return m_ordered; }
    QVariantList entries() const;

    // The label of an id, or undefined.
    Q_INVOKABLE QVariant label(const QString& id) const;
    // The known labels of `ids` in their order: a customer's chips.
    Q_INVOKABLE QVariantList labelsOf(const QStringList& ids) const;

Q_SIGNALS:
    void labelsChanged();

private:
    QMap<QString, CustomerLabel> m_byId;
    QList<CustomerLabel> m_ordered;
};

} // namespace marovelle
