/*
 * Keeps the labels in two forms that change together: a map by id for lookups and a list sorted by
 * name for display. setLabels rebuilds both from the incoming list, and the read methods wrap the
 * results in variants for QML.
 */
#include "labelchooser.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace marovelle {

LabelChooser::LabelChooser(QObject* parent) : QObject(parent) {}

void LabelChooser::setLabels(const QList<CustomerLabel>& labels)
{
    QMap<QString, CustomerLabel> byId;
    for (const CustomerLabel& label : labels) {
        // QMap::insert would replace an earlier entry, so the check is what lets the first one
        // win.
        if (!byId.contains(label.id))
            byId.insert(label.id, label);
    }
    if (byId == m_byId)
        return;
    m_byId = std::move(byId);
    QCollator collator{QLocale(QLocale::Vietnamese, QLocale::Vietnam)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The values arrive in id order and the sort is stable, so labels whose names compare equal
    // stay ordered by id.
    m_ordered = m_byId.values();
    std::stable_sort(m_ordered.begin(), m_ordered.end(), [&](const CustomerLabel& a, const CustomerLabel& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    // Emitted after both containers are updated, so a listener that reads back sees them in
    // agreement.
    Q_EMIT labelsChanged();
}

QVariantList LabelChooser::entries() const
{
    QVariantList list;
    list.reserve(m_ordered.size());
    for (const CustomerLabel& label : m_ordered)
        list.append(QVariant::fromValue(label));
    return list;
}

QVariant LabelChooser::label(const QString& id) const
{
    const auto found = m_byId.constFind(id);
    return found == m_byId.cend() ? QVariant() : QVariant::fromValue(*found);
}

QVariantList LabelChooser::labelsOf(const QStringList& ids) const
{
    QVariantList list;
    for (const QString& id : ids) {
        if (const auto found = m_byId.constFind(id); found != m_byId.cend())
            list.append(QVariant::fromValue(*found));
    }
    return list;
}

} // namespace marovelle
