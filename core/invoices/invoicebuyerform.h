#pragma once

#include "invoiceviewmodel.h"

#include <QObject>

namespace marovelle {

// The invoice form's buyer as the buyer section binds to it: the kind, the fields one by one, whether the tax
// code may be looked up, and the lookup's progress and hint. A face of the form: each edit replaces the form's
// buyer as a whole, so the submit check sees one consistent buyer.
class InvoiceBuyerForm : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY buyerChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY buyerChanged)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY buyerChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY buyerChanged)
    Q_PROPERTY(QString idCard READ idCard WRITE setIdCard NOTIFY buyerChanged)
    Q_PROPERTY(QString taxId READ taxId WRITE setTaxId NOTIFY buyerChanged)
    Q_PROPERTY(QString companyName READ companyName WRITE setCompanyName NOTIFY buyerChanged)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY buyerChanged)
    Q_PROPERTY(bool validTaxId READ validTaxId NOTIFY buyerChanged)
    Q_PROPERTY(bool isLookingUp READ isLookingUp NOTIFY isLookingUpChanged)
    // The last lookup's outcome; its text is empty while there is none.
    Q_PROPERTY(marovelle::InvoiceLookupHint lookupHint READ lookupHint NOTIFY lookupHintChanged)

public:
    explicit InvoiceBuyerForm(InvoiceViewModel& form);

    QString kind() const { return InvoiceBuyer::kindText(m_form.buyer().type); }
    void setKind(const QString& kind); // an unknown kind changes nothing
    QString name() const { return m_form.buyer().name; }
    void setName(const QString& text) { edit(&InvoiceBuyer::name, text); }
    QString email() const { return m_form.buyer().email; }
    void setEmail(const QString& text) { edit(&InvoiceBuyer::email, text); }
    QString phone() const { return m_form.buyer().phone; }
    void setPhone(const QString& text) { edit(&InvoiceBuyer::phone, text); }
    QString idCard() const { return m_form.buyer().idCard; }
    void setIdCard(const QString& text) { edit(&InvoiceBuyer::idCard, text); }
    QString taxId() const { return m_form.buyer().taxId; }
    void setTaxId(const QString& text) { edit(&InvoiceBuyer::taxId, text); }
    QString companyName() const { return m_form.buyer().companyName; }
    void setCompanyName(const QString& text) { edit(&InvoiceBuyer::companyName, text); }
    QString address() const { return m_form.buyer().address; }
    void setAddress(const QString& text) { edit(&InvoiceBuyer::address, text); }
    bool validTaxId() const { return m_form.validTaxId(); }
    bool isLookingUp() const { return m_form.isLookingUp(); }
    InvoiceLookupHint lookupHint() const { return m_form.lookupHint().value_or(InvoiceLookupHint()); }

Q_SIGNALS:
    void buyerChanged();
    void isLookingUpChanged();
    void lookupHintChanged();

private:
    void edit(QString InvoiceBuyer::*field, const QString& text);

    InvoiceViewModel& m_form;
};

} // namespace marovelle
