#pragma once

#include "paymentqrservice.h"

#include "foundation/loadstate.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace marovelle {

class PaymentQRAccountChooser;
class PaymentQROrderPicker;
class PaymentQRSending;

// The payment QR sheet of one conversation: what the customer pays (picked payable orders or a typed
// amount), the transfer content, the receiving account (saved, or typed and optionally saved on the way),
// the QR the service makes, and its sending into the chat as an image and then the transfer text. Setting a
// property loads or rewrites nothing: the screen calls the operations. Derived values are computed on read
// and announced when one of their inputs changes. Each operation is a coroutine (tests await it; a
// cancellation only lowers its busy flag); the start* invokables launch it in
// the model's scope, which ends with the model.
class PaymentQRViewModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("paymentqr/paymentqraccountchooser.h")
    Q_MOC_INCLUDE("paymentqr/paymentqrorderpicker.h")
    Q_MOC_INCLUDE("paymentqr/paymentqrsending.h")
    Q_PROPERTY(marovelle::PaymentQROrderPicker* orderPick READ orderPick CONSTANT)
    Q_PROPERTY(marovelle::PaymentQRAccountChooser* account READ accountChooser CONSTANT)
    Q_PROPERTY(marovelle::PaymentQRSending* sending READ sending CONSTANT)
    Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(double amount READ amount WRITE setAmount NOTIFY amountChanged)
    Q_PROPERTY(bool isBooting READ isBooting NOTIFY isBootingChanged)
    Q_PROPERTY(bool isGenerating READ isGenerating NOTIFY isGeneratingChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool canGenerate READ canGenerate NOTIFY canGenerateChanged)
    // The screen side (paymentqrviewmodelscreen.cpp): typed texts; the orders, the account and the made QR
    // have faces of their own.
    Q_PROPERTY(bool hasCustomer READ hasCustomer CONSTANT)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(QString amountText READ amountText WRITE setAmountText NOTIFY amountChanged)
    Q_PROPERTY(QString contentText READ content WRITE setContentText NOTIFY contentChanged)
    // Said under the content while it holds accented letters: the step asks for none, and the text stays
    // as typed ("" when there are none).
    Q_PROPERTY(QString contentProblem READ contentProblem NOTIFY contentChanged)

public:
    enum class Mode { Orders, Manual };
    Q_ENUM(Mode)

    static constexpr int contentLimit = 50; // user-perceived characters

    PaymentQRViewModel(PaymentQRService& service, QString conversationId, std::optional<QString> customerId,
                       QObject* parent = nullptr);
    ~PaymentQRViewModel() override;

    const QString& conversationId() const { return m_conversationId; }
    const std::optional<QString>& customerId() const { return m_customerId; }

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    bool allOrders() const { return m_allOrders; }
    void setAllOrders(bool all);
    const QList<OrderDetail>& orders() const { return m_orders; }
    bool isLoadingOrders() const { return m_ordersLoad.isBusy(); }
    const QSet<QString>& pickedIds() const { return m_pickedIds; }
    double amount() const { return m_amount; }
    void setAmount(double amount);
    const QString& content() const { return m_content; }
    void setContent(const QString& content);
    const QList<BankAccountInfo>& accounts() const { return m_accounts; }
    const QList<Bank>& banks() const { return m_banks; }
    const std::optional<QString>& selectedAccountId() const { return m_selectedAccountId; }
    void setSelectedAccountId(std::optional<QString> id);
    const QString& newBankBin() const { return m_newBankBin; }
    void setNewBankBin(const QString& bin);
    const QString& newAccountNo() const { return m_newAccountNo; }
    void setNewAccountNo(const QString& number);
    const QString& newAccountName() const { return m_newAccountName; }
    void setNewAccountName(const QString& name);
    bool saveNewAccount() const { return m_saveNewAccount; }
    void setSaveNewAccount(bool save);
    const std::optional<PaymentQR>& result() const { return m_result; }
    bool sendText() const { return m_sendText; }
    void setSendText(bool send);
    bool isBooting() const { return m_booting.isBusy(); }
    bool isGenerating() const { return m_generating.isBusy(); }
    bool isSending() const { return m_sending.isBusy(); }
    bool didSend() const { return m_didSend; }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }

    QList<OrderDetail> pickedOrders() const;
    double pickedTotal() const;
    // "Thanh toan " and the picked orders' payment codes (else numbers) in list order, cut at 50 characters.
    QString autoContent() const;
    bool usesNewAccount() const { return !m_selectedAccountId; }
    bool canGenerate() const;
    bool canSend() const { return m_result && !isSending(); }

    Q_INVOKABLE void toggle(const QString& orderId);

    // True while a make-default or a delete started through the start* invokables runs.
    bool isChangingAccounts() const { return m_accountChanges.isBusy(); }

    // The screen side.
    bool hasCustomer() const { return m_customerId.has_value(); }
    PaymentQROrderPicker* orderPick() const { return m_orderPick; }
    PaymentQRAccountChooser* accountChooser() const { return m_accountChooser; }
    PaymentQRSending* sending() const { return m_sendingFace; }
    bool hasResult() const { return m_result.has_value(); }
    // The typed amount in the user's locale ("" for 0); text that does not read as a finite number changes
    // nothing, an empty field is 0.
    QString amountText() const;
    void setAmountText(const QString& text);
    // Typed or pasted content, cut to 50 user-perceived characters before it is stored.
    void setContentText(const QString& text);
    QString contentProblem() const;
    Q_INVOKABLE void chooseAccount(const QString& accountId);
    Q_INVOKABLE void chooseNewAccount();
    Q_INVOKABLE static QString money(double amount);

    QCoro::Task<> load();
    QCoro::Task<> loadAccounts();
    QCoro::Task<> loadOrders();
    QCoro::Task<> makeDefault(BankAccountInfo account);
    QCoro::Task<> remove(BankAccountInfo account);
    QCoro::Task<> generate();
    QCoro::Task<> send();
    Q_INVOKABLE void startLoad();
    Q_INVOKABLE void startLoadOrders();
    Q_INVOKABLE void startGenerate();
    Q_INVOKABLE void startSend();
    Q_INVOKABLE void startMakeDefault(const QString& accountId);
    Q_INVOKABLE void startRemove(const QString& accountId);

Q_SIGNALS:
    void modeChanged();
    void allOrdersChanged();
    void ordersChanged();
    void isLoadingOrdersChanged();
    void pickedIdsChanged();
    void pickedChanged(); // pickedOrders, pickedTotal, autoContent
    void amountChanged();
    void contentChanged();
    void accountsChanged();
    void banksChanged();
    void selectedAccountIdChanged();
    void newAccountChanged();
    void resultChanged();
    void sendTextChanged();
    void isBootingChanged();
    void isGeneratingChanged();
    void isSendingChanged();
    void didSendChanged();
    void errorMessageChanged();
    void canGenerateChanged();
    void canSendChanged();
    void isChangingAccountsChanged();

private:
    void setOrders(QList<OrderDetail> orders);
    void setPickedIds(QSet<QString> ids);
    void setAccounts(QList<BankAccountInfo> accounts);
    void setBanks(QList<Bank> banks);
    void setResult(std::optional<PaymentQR> result);
    void setDidSend(bool didSend);
    void pickDefaultAccount();
    GenerateQRRequest request() const;
    void launch(QCoro::Task<> (PaymentQRViewModel::*operation)());
    void launchAccountWork(std::function<QCoro::Task<>()> work);

    PaymentQRService& m_service;
    const QString m_conversationId;
    const std::optional<QString> m_customerId;
    Mode m_mode = Mode::Orders;
    bool m_allOrders = false;
    QList<OrderDetail> m_orders;
    QSet<QString> m_pickedIds;
    double m_amount = 0;
    QString m_content;
    QList<BankAccountInfo> m_accounts;
    QList<Bank> m_banks;
    std::optional<QString> m_selectedAccountId;
    QString m_newBankBin;
    QString m_newAccountNo;
    QString m_newAccountName;
    bool m_saveNewAccount = true;
    std::optional<PaymentQR> m_result;
    bool m_sendText = true;
    bool m_didSend = false;
    bool m_accountsLoaded = false;
    PaymentQROrderPicker* m_orderPick; // faces of the form, its children
    PaymentQRAccountChooser* m_accountChooser;
    PaymentQRSending* m_sendingFace;
    // The latest order load: shared with the loads running, which drop an overtaken failure unreported.
    std::shared_ptr<int> m_ordersGeneration = std::make_shared<int>(0);
    LoadState m_ordersLoad; // busy is isLoadingOrders, held by the latest order load
    std::optional<LoadState::BusyHold> m_ordersBusy;
    LoadState m_booting;        // busy is isBooting
    LoadState m_generating;     // busy is isGenerating
    LoadState m_sending;        // busy is isSending
    LoadState m_accountChanges; // busy is isChangingAccounts: make-default and delete runs on their way
    LoadState m_load;           // last: its work ends first; every failure shows as the sheet's one error
};

} // namespace marovelle
