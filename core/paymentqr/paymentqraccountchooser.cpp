/*
 * Turns the form's accounts and banks into rows for the view and passes on the form's change
 * signals. It keeps no copy: each read builds a new list from the form, which must outlive this
 * object.
 */
#include "paymentqraccountchooser.h"

namespace marovelle {

// Runs while the form is still being constructed, so it only stores the reference and connects
// signals; reading form state here could meet members not yet initialised.
PaymentQRAccountChooser::PaymentQRAccountChooser(PaymentQRViewModel& form) : m_form(form)
{
    connect(&form, &PaymentQRViewModel::accountsChanged, this, &PaymentQRAccountChooser::accountsChanged);
    connect(&form, &PaymentQRViewModel::banksChanged, this, &PaymentQRAccountChooser::banksChanged);
    connect(&form, &PaymentQRViewModel::selectedAccountIdChanged, this,
            &PaymentQRAccountChooser::selectedAccountIdChanged);
    connect(&form, &PaymentQRViewModel::isChangingAccountsChanged, this,
            &PaymentQRAccountChooser::isChangingAccountsChanged);
    connect(&form, &PaymentQRViewModel::newAccountChanged, this, &PaymentQRAccountChooser::newAccountChanged);
}

QVariantList PaymentQRAccountChooser::accounts() const
{
    QVariantList rows;
    for (const BankAccountInfo& account : m_form.accounts())
        rows.append(QVariant::fromValue(
            PaymentQRAccountRow{account.id, account.title(), account.subtitle(), account.isDefault}));
    return rows;
}

QVariantList PaymentQRAccountChooser::banks() const
{
    QVariantList rows;
    for (const Bank& bank : m_form.banks())
        rows.append(QVariant::fromValue(PaymentQRBankRow{bank.bin, bank.title()}));
    return rows;
}

} // namespace marovelle
