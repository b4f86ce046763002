#include "paymentqrviewmodel.h"

#include "formatting/graphemes.h"
#include "foundation/errorreporting.h"
#include "foundation/taskgroup.h"
#include "foundation/trimming.h"

#include <QPointer>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// Stores `value` and says whether anything changed; lists and sets compare element by element.
template<typename T>
bool assign(T& member, T value)
{
    if (member == value)
        return false;
    member = std::move(value);
    return true;
}

} // namespace

PaymentQRViewModel::PaymentQRViewModel(PaymentQRService& service, QString conversationID,
                                       std::optional<QString> customerID, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_conversationID(std::move(conversationID))
    , m_customerID(std::move(customerID))
{
}

PaymentQRViewModel::~PaymentQRViewModel() = default;

// --- Stored properties ---------------------------------------------------------------------------------

void PaymentQRViewModel::setMode(Mode mode)
{
    if (!assign(m_mode, mode))
        return;
    Q_EMIT modeChanged();
    Q_EMIT canGenerateChanged();
}

void PaymentQRViewModel::setAllOrders(bool all)
{
    if (assign(m_allOrders, all))
        Q_EMIT allOrdersChanged();
}

void PaymentQRViewModel::setOrders(QList<OrderDetail> orders)
{
    if (!assign(m_orders, std::move(orders)))
        return;
    Q_EMIT ordersChanged();
    Q_EMIT pickedChanged();
    Q_EMIT canGenerateChanged();
}

void PaymentQRViewModel::setPickedIDs(QSet<QString> ids)
{
    if (!assign(m_pickedIDs, std::move(ids)))
        return;
    Q_EMIT pickedIDsChanged();
    Q_EMIT pickedChanged();
    Q_EMIT canGenerateChanged();
}

void PaymentQRViewModel::setAmount(double amount)
{
    if (m_amount == amount || (std::isnan(m_amount) && std::isnan(amount)))
        return;
    m_amount = amount;
    Q_EMIT amountChanged();
    Q_EMIT canGenerateChanged();
}

void PaymentQRViewModel::setContent(const QString& content)
{
    if (assign(m_content, content))
        Q_EMIT contentChanged();
}

void PaymentQRViewModel::setAccounts(QList<BankAccountInfo> accounts)
{
    if (assign(m_accounts, std::move(accounts)))
        Q_EMIT accountsChanged();
}

void PaymentQRViewModel::setBanks(QList<Bank> banks)
{
    if (assign(m_banks, std::move(banks)))
        Q_EMIT banksChanged();
}

void PaymentQRViewModel::setSelectedAccountID(std::optional<QString> id)
{
    if (!assign(m_selectedAccountID, std::move(id)))
        return;
    Q_EMIT selectedAccountIDChanged();
    Q_EMIT canGenerateChanged();
}

void PaymentQRViewModel::setNewBankBin(const QString& bin)
{
    if (!assign(m_newBankBin, bin))
        return;
    Q_EMIT newAccountChanged();
    Q_EMIT canGenerateChanged();
}

void PaymentQRViewModel::setNewAccountNo(const QString& number)
{
    if (!assign(m_newAccountNo, number))
        return;
    Q_EMIT newAccountChanged();
    Q_EMIT canGenerateChanged();
}

void PaymentQRViewModel::setNewAccountName(const QString& name)
{
    if (assign(m_newAccountName, name))
        Q_EMIT newAccountChanged();
}

void PaymentQRViewModel::setSaveNewAccount(bool save)
{
    if (assign(m_saveNewAccount, save))
        Q_EMIT newAccountChanged();
}

void PaymentQRViewModel::setResult(std::optional<PaymentQR> result)
{
    if (!assign(m_result, std::move(result)))
        return;
    Q_EMIT resultChanged();
    Q_EMIT canSendChanged();
}

void PaymentQRViewModel::setSendText(bool send)
{
    if (assign(m_sendText, send))
        Q_EMIT sendTextChanged();
}

void PaymentQRViewModel::setLoadingOrders(bool loading)
{
    if (assign(m_isLoadingOrders, loading))
        Q_EMIT isLoadingOrdersChanged();
}

void PaymentQRViewModel::setBooting(bool booting)
{
    if (assign(m_isBooting, booting))
        Q_EMIT isBootingChanged();
}

void PaymentQRViewModel::setGenerating(bool generating)
{
    if (!assign(m_isGenerating, generating))
        return;
    Q_EMIT isGeneratingChanged();
    Q_EMIT canGenerateChanged();
}

void PaymentQRViewModel::setSending(bool sending)
{
    if (!assign(m_isSending, sending))
        return;
    Q_EMIT isSendingChanged();
    Q_EMIT canSendChanged();
}

void PaymentQRViewModel::setDidSend(bool didSend)
{
    if (assign(m_didSend, didSend))
        Q_EMIT didSendChanged();
}

void PaymentQRViewModel::setErrorMessage(std::optional<QString> message)
{
    if (assign(m_errorMessage, std::move(message)))
        Q_EMIT errorMessageChanged();
}

// --- Derived values ------------------------------------------------------------------------------------

QList<OrderDetail> PaymentQRViewModel::pickedOrders() const
{
    QList<OrderDetail> picked;
    for (const OrderDetail& order : m_orders) {
        if (m_pickedIDs.contains(order.id))
            picked.append(order);
    }
    return picked;
}

double PaymentQRViewModel::pickedTotal() const
{
    double total = 0;
    for (const OrderDetail& order : pickedOrders())
        total += order.total;
    return total;
}

QString PaymentQRViewModel::autoContent() const
{
    QStringList codes;
    for (const OrderDetail& order : pickedOrders())
        codes.append(order.paymentCode.value_or(order.orderNumber));
    return graphemes::cut(u"Thanh toan "_s + codes.join(u' '), contentLimit);
}

bool PaymentQRViewModel::canGenerate() const
{
    if (m_isGenerating)
        return false;
    if (!m_selectedAccountID && (m_newBankBin.isEmpty() || trimSpacesAndTabs(m_newAccountNo).isEmpty()))
        return false;
    // A QR must pay something: an order still listed (a picked id that a reload dropped pays nothing), or a
    // real amount (NaN and infinity are none).
    if (m_mode == Mode::Manual)
        return std::isfinite(m_amount) && m_amount > 0;
    return !pickedOrders().isEmpty();
}

// --- Picking -------------------------------------------------------------------------------------------

void PaymentQRViewModel::toggle(const QString& orderId)
{
    QSet<QString> ids = m_pickedIDs;
    if (!ids.remove(orderId))
        ids.insert(orderId);
    setPickedIDs(std::move(ids));
}

// --- Operations ----------------------------------------------------------------------------------------

void PaymentQRViewModel::launch(QCoro::Task<> (PaymentQRViewModel::*operation)())
{
    m_scope.launch([this, operation]() -> QCoro::Task<> { co_await (this->*operation)(); });
}

void PaymentQRViewModel::startLoad() { launch(&PaymentQRViewModel::load); }
void PaymentQRViewModel::startLoadOrders() { launch(&PaymentQRViewModel::loadOrders); }
void PaymentQRViewModel::startGenerate() { launch(&PaymentQRViewModel::generate); }
void PaymentQRViewModel::startSend() { launch(&PaymentQRViewModel::send); }

// Counted while it runs, so that whoever keeps the model for work still on its way knows when it ended.
void PaymentQRViewModel::launchAccountWork(std::function<QCoro::Task<>()> work)
{
    m_scope.launch([this, work = std::move(work)]() -> QCoro::Task<> {
        const QPointer<PaymentQRViewModel> self(this);
        ++m_accountWork;
        if (m_accountWork == 1)
            Q_EMIT isChangingAccountsChanged();
        try {
            co_await work();
        } catch (const CancelledError&) {
        }
        if (self && --m_accountWork == 0)
            Q_EMIT isChangingAccountsChanged();
    });
}

void PaymentQRViewModel::startMakeDefault(const QString& accountId)
{
    for (const BankAccountInfo& account : std::as_const(m_accounts)) {
        if (account.id == accountId) {
            launchAccountWork([this, account]() -> QCoro::Task<> { co_await makeDefault(account); });
            return;
        }
    }
}

void PaymentQRViewModel::startRemove(const QString& accountId)
{
    for (const BankAccountInfo& account : std::as_const(m_accounts)) {
        if (account.id == accountId) {
            launchAccountWork([this, account]() -> QCoro::Task<> { co_await remove(account); });
            return;
        }
    }
}

QCoro::Task<> PaymentQRViewModel::load()
{
    const QPointer<PaymentQRViewModel> self(this);
    setBooting(true);
    // The bank list only serves a typed account: it loads beside the accounts and its failure stays silent.
    // The child writes into shared state, never into this frame, so it may end after a cancelled load.
    const auto banks = std::make_shared<QList<Bank>>();
    TaskGroup group(TaskGroup::Policy::WaitForAll);
    group.add([this, banks]() -> QCoro::Task<> {
        try {
            *banks = co_await m_service.banks();
        } catch (const CancelledError&) {
            throw;
        } catch (const std::exception&) {
            banks->clear();
        }
    });
    try {
        co_await loadAccounts();
        co_await group.wait();
        setBanks(*banks);
        co_await loadOrders();
    } catch (const CancelledError&) {
        if (self)
            setBooting(false);
        throw;
    }
    setBooting(false);
}

void PaymentQRViewModel::pickDefaultAccount()
{
    std::optional<QString> pick;
    for (const BankAccountInfo& account : std::as_const(m_accounts)) {
        if (account.isDefault) {
            pick = account.id;
            break;
        }
    }
    if (!pick && !m_accounts.isEmpty())
        pick = m_accounts.first().id;
    setSelectedAccountID(std::move(pick));
}

QCoro::Task<> PaymentQRViewModel::loadAccounts()
{
    try {
        setAccounts(co_await m_service.bankAccounts());
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& error) {
        ErrorReporting::report(error, u"PaymentQRViewModel.loadAccounts"_s);
        setErrorMessage(describeException(error));
        co_return;
    }
    if (!m_accountsLoaded) {
        m_accountsLoaded = true;
        pickDefaultAccount();
        co_return;
    }
    // A typed new account, or a saved one still listed, stays chosen.
    if (!m_selectedAccountID)
        co_return;
    for (const BankAccountInfo& account : std::as_const(m_accounts)) {
        if (account.id == *m_selectedAccountID)
            co_return;
    }
    pickDefaultAccount();
}

QCoro::Task<> PaymentQRViewModel::loadOrders()
{
    // Quick toggles of "all orders" overlap their loads; the list shown must be the one asked for last.
    const int generation = ++m_ordersGeneration;
    const QPointer<PaymentQRViewModel> self(this);
    setLoadingOrders(true);
    std::optional<QString> customer = m_allOrders ? std::nullopt : m_customerID;
    try {
        QList<OrderDetail> orders = co_await m_service.payableOrders(std::move(customer));
        if (generation != m_ordersGeneration)
            co_return;
        setOrders(std::move(orders));
        QSet<QString> kept;
        for (const OrderDetail& order : std::as_const(m_orders)) {
            if (m_pickedIDs.contains(order.id))
                kept.insert(order.id);
        }
        setPickedIDs(std::move(kept));
    } catch (const CancelledError&) {
        if (self && generation == m_ordersGeneration)
            setLoadingOrders(false);
        throw;
    } catch (const std::exception& error) {
        if (generation != m_ordersGeneration)
            co_return;
        ErrorReporting::report(error, u"PaymentQRViewModel.loadOrders"_s);
        setErrorMessage(describeException(error));
        setOrders({});
    }
    setLoadingOrders(false);
}

QCoro::Task<> PaymentQRViewModel::makeDefault(BankAccountInfo account)
{
    try {
        co_await m_service.setDefaultBankAccount(account.id);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& error) {
        setErrorMessage(describeException(error));
        co_return;
    }
    co_await loadAccounts();
}

QCoro::Task<> PaymentQRViewModel::remove(BankAccountInfo account)
{
    try {
        co_await m_service.deleteBankAccount(account.id);
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& error) {
        setErrorMessage(describeException(error));
        co_return;
    }
    co_await loadAccounts();
}

GenerateQRRequest PaymentQRViewModel::request() const
{
    GenerateQRRequest request;
    if (const QString content = trimSpacesAndTabs(m_content); !content.isEmpty())
        request.content = content;
    if (m_mode == Mode::Orders) {
        QList<QString> ids;
        for (const OrderDetail& order : pickedOrders())
            ids.append(order.id);
        request.orderIds = ids;
    } else {
        request.amount = m_amount;
    }
    if (m_selectedAccountID) {
        request.accountId = m_selectedAccountID;
    } else {
        request.bankBin = m_newBankBin;
        request.accountNo = m_newAccountNo; // as typed: only the readiness check trims it
        request.accountName = trimSpacesAndTabs(m_newAccountName);
        request.save = m_saveNewAccount;
    }
    return request;
}

QCoro::Task<> PaymentQRViewModel::generate()
{
    if (!canGenerate())
        co_return;
    const QPointer<PaymentQRViewModel> self(this);
    setGenerating(true);
    setResult(std::nullopt);
    setDidSend(false);
    GenerateQRRequest body = request();
    try {
        const GeneratedQR generated = co_await m_service.generateQR(std::move(body));
        setResult(generated.qr);
        setErrorMessage(std::nullopt);
        if (generated.savedAccount) {
            // The typed account is saved now: the choice moves to it.
            co_await loadAccounts();
            setSelectedAccountID(generated.savedAccount->id);
        }
    } catch (const CancelledError&) {
        if (self)
            setGenerating(false);
        throw;
    } catch (const std::exception& error) {
        ErrorReporting::report(error, u"PaymentQRViewModel.generate"_s);
        setErrorMessage(describeException(error));
    }
    setGenerating(false);
}

QCoro::Task<> PaymentQRViewModel::send()
{
    if (!canSend())
        co_return;
    const PaymentQR qr = *m_result; // a QR generated meanwhile does not change this send
    const QString conversation = m_conversationID;
    const QPointer<PaymentQRViewModel> self(this);
    setSending(true);
    try {
        try {
            co_await m_service.sendMessage(conversation, qr.url, u"image"_s, qr.url);
        } catch (const CancelledError&) {
            throw;
        } catch (const std::exception& error) {
            ErrorReporting::report(error, u"PaymentQRViewModel.send"_s);
            setErrorMessage(u"Chưa gửi được mã QR: "_s + describeException(error));
            setSending(false);
            co_return;
        }
        setDidSend(true);
        setErrorMessage(std::nullopt);
        if (m_sendText) {
            try {
                co_await m_service.sendMessage(conversation, qr.transferText(), u"text"_s, std::nullopt);
            } catch (const CancelledError&) {
                throw;
            } catch (const std::exception& error) {
                // The image is in the chat already: the text's failure is only shown.
                setErrorMessage(u"Đã gửi ảnh QR nhưng chưa gửi được tin thông tin chuyển khoản: "_s
                                + describeException(error));
            }
        }
    } catch (const CancelledError&) {
        if (self)
            setSending(false);
        throw;
    }
    setSending(false);
}

} // namespace marovelle
