#pragma once

#include "paymentqrviewmodel.h"

#include <QObject>
#include <QVariantList>

namespace marovelle {

// One saved receiving account as the account list shows it: its id (what a tap chooses), its title and
// subtitle, and whether it is the workspace's default.
struct PaymentQRAccountRow {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(bool isDefault MEMBER isDefault)

public:
    QString id;
    QString title;
    QString subtitle;
    bool isDefault = false;

    bool operator==(const PaymentQRAccountRow&) const = default;
};

// One bank the new-account picker offers: its BIN (what is sent) and its title.
struct PaymentQRBankRow {
    Q_GADGET
    Q_PROPERTY(QString bin MEMBER bin)
    Q_PROPERTY(QString title MEMBER title)

public:
    QString bin;
    QString title;

    bool operator==(const PaymentQRBankRow&) const = default;
};

// The payment QR form's receiving account as the account section binds to it: the saved accounts and the
// one chosen, or a new account typed field by field (and whether to save it). A face of the form, which
// loads, chooses, makes default and removes the accounts (chooseAccount, startMakeDefault, startRemove).
class PaymentQRAccountChooser : public QObject {
    Q_OBJECT
    // PaymentQRAccountRow values, in the service's order.
    Q_PROPERTY(QVariantList accounts READ accounts NOTIFY accountsChanged)
    // PaymentQRBankRow values, in the service's order.
    Q_PROPERTY(QVariantList banks READ banks NOTIFY banksChanged)
    Q_PROPERTY(QString selectedAccountId READ selectedAccountId NOTIFY selectedAccountIdChanged)
    Q_PROPERTY(bool usesNewAccount READ usesNewAccount NOTIFY selectedAccountIdChanged)
    Q_PROPERTY(bool isChangingAccounts READ isChangingAccounts NOTIFY isChangingAccountsChanged)
    Q_PROPERTY(QString newBankBin READ newBankBin WRITE setNewBankBin NOTIFY newAccountChanged)
    Q_PROPERTY(QString newAccountNo READ newAccountNo WRITE setNewAccountNo NOTIFY newAccountChanged)
    Q_PROPERTY(QString newAccountName READ newAccountName WRITE setNewAccountName NOTIFY newAccountChanged)
    Q_PROPERTY(bool saveNewAccount READ saveNewAccount WRITE setSaveNewAccount NOTIFY newAccountChanged)

public:
    explicit PaymentQRAccountChooser(PaymentQRViewModel& form);

    QVariantList accounts() const;
    QVariantList banks() const;
    QString selectedAccountId() const { return m_form.selectedAccountId().value_or(QString()); }
    bool usesNewAccount() const { return m_form.usesNewAccount(); }
    bool isChangingAccounts() const { return m_form.isChangingAccounts(); }
    QString newBankBin() const { return m_form.newBankBin(); }
    void setNewBankBin(const QString& bin) { m_form.setNewBankBin(bin); }
    QString newAccountNo() const { return m_form.newAccountNo(); }
    void setNewAccountNo(const QString& number) { m_form.setNewAccountNo(number); }
    QString newAccountName() const { return m_form.newAccountName(); }
    void setNewAccountName(const QString& name) { m_form.setNewAccountName(name); }
    bool saveNewAccount() const { return m_form.saveNewAccount(); }
    void setSaveNewAccount(bool save) { m_form.setSaveNewAccount(save); }

Q_SIGNALS:
    void accountsChanged();
    void banksChanged();
    void selectedAccountIdChanged();
    void isChangingAccountsChanged();
    void newAccountChanged();

private:
    PaymentQRViewModel& m_form;
};

} // namespace marovelle
