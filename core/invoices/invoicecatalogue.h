#pragma once

#include "invoiceviewmodel.h"

#include <QObject>
#include <QVariantList>

namespace marovelle {

// One catalogue search result as the catalogue section lists it: the item's id (what a tap adds), its name,
// its code and VAT rate on one line, and its price as money.
struct InvoiceCatalogueRow {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString price MEMBER price)

public:
    QString id;
    QString name;
    QString detail;
    QString price;

    bool operator==(const InvoiceCatalogueRow&) const = default;
};

// The invoice form's catalogue search as the catalogue section binds to it: the typed search, the size of the
// catalogue, the matching items and whether a search found none. A face of the form, which keeps the
// catalogue and filters it.
class InvoiceCatalogue : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString itemSearch READ itemSearch WRITE setItemSearch NOTIFY itemSearchChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY itemsChanged)
    // InvoiceCatalogueRow values, at most InvoiceViewModel::suggestionLimit of them.
    Q_PROPERTY(QVariantList filteredItems READ filteredItems NOTIFY filteredItemsChanged)
    Q_PROPERTY(bool noMatch READ noMatch NOTIFY filteredItemsChanged)

public:
    explicit InvoiceCatalogue(InvoiceViewModel& form);

    QString itemSearch() const { return m_form.itemSearch(); }
    void setItemSearch(const QString& text) { m_form.setItemSearch(text); }
    int itemCount() const { return int(m_form.items().size()); }
    QVariantList filteredItems() const;
    bool noMatch() const;

Q_SIGNALS:
    void itemSearchChanged();
    void itemsChanged();
    void filteredItemsChanged();

private:
    InvoiceViewModel& m_form;
};

} // namespace marovelle
