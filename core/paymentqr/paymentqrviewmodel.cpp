/*
 * Holds the payment QR form's state and runs its operations as coroutines launched through m_load,
 * which also carries the one error message. Setters store a value only when it differs, then
 * announce it together with the values derived from it. Loading brings accounts and banks, then
 * orders; generate() turns the current choices into a request and keeps the returned QR; send()
 * posts that QR, and its text if wanted, into the conversation. Separate busy states tell which
 * work is running, and values needed across an await are copied first.
 */
#include "paymentqrviewmodel.h"

#include "paymentqraccountchooser.h"
#include "paymentqrorderpicker.h"
#include "paymentqrsending.h"

#include "formatting/graphemes.h"
#include "foundation/taskgroup.h"
#include "foundation/trimming.h"
#include "foundation/worklauncher.h"

#include <QScopeGuard>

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

PaymentQRViewModel::PaymentQRViewModel(PaymentQRService& service, QString conversationId,
                                       std::optional<QString> customerId, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_conversationId(std::move(conversationId))
    , m_customerId(std::move(customerId))
    , m_orderPick(new PaymentQROrderPicker(*this))
    , m_accountChooser(new PaymentQRAccountChooser(*this))
    , m_sendingFace(new PaymentQRSending(*this))
{
    // The faces are created without a parent; this hands them to the model, which deletes them
    // with its other children.
    for (QObject* face : std::initializer_list<QObject*>{m_orderPick, m_accountChooser, m_sendingFace})
        face->setParent(this);
    connect(&m_load, &LoadState::errorChanged, this, &PaymentQRViewModel::errorMessageChanged);
    connect(&m_booting, &LoadState::busyChanged, this, &PaymentQRViewModel::isBootingChanged);
    connect(&m_ordersLoad, &LoadState::busyChanged, this, &PaymentQRViewModel::isLoadingOrdersChanged);
    connect(&m_generating, &LoadState::busyChanged, this, &PaymentQRViewModel::isGeneratingChanged);
    // canGenerate() also reads isGenerating(), so one busy change has to announce both.
    connect(&m_generating, &LoadState::busyChanged, this, &PaymentQRViewModel::canGenerateChanged);
    connect(&m_sending, &LoadState::busyChanged, this, &PaymentQRViewModel::isSendingChanged);
    connect(&m_sending, &LoadState::busyChanged, this, &PaymentQRViewModel::canSendChanged);
    connect(&m_accountChanges, &LoadState::busyChanged, this, &PaymentQRViewModel::isChangingAccountsChanged);
}

PaymentQRViewModel::~PaymentQRViewModel() = default;

// --- Stored properties ---------------------------------------------------------------------------------

void PaymentQRViewModel::setMode(Mode mode)
{
    if (!assign(m_mode, mode))
        return;
    // The mode decides which test canGenerate() applies, so readiness may change with it.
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
    // The picks stay as they are. One whose order is gone remains in the set until loadOrders()
    // prunes it, but pickedOrders() already ignores it.
    if (!assign(m_orders, std::move(orders)))
        return;
    Q_EMIT ordersChanged();
    Q_EMIT pickedChanged();
    Q_EMIT canGenerateChanged();
}

void PaymentQRViewModel::setPickedIds(QSet<QString> ids)
{
    if (!assign(m_pickedIds, std::move(ids)))
        return;
    Q_EMIT pickedIdsChanged();
    Q_EMIT pickedChanged();
    Q_EMIT canGenerateChanged();
}

void PaymentQRViewModel::setAmount(double amount)
{
    // NaN never equals itself, so without the second test setting NaN again would announce a
    // change each time.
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

void PaymentQRViewModel::setSelectedAccountId(std::optional<QString> id)
{
    // No id means the typed account is used, so this also switches which account fields
    // canGenerate() looks at.
    if (!assign(m_selectedAccountId, std::move(id)))
        return;
    Q_EMIT selectedAccountIdChanged();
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
    // Readiness does not depend on the holder's name, so unlike the bank and the number it leaves
    // canGenerate alone.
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

void PaymentQRViewModel::setDidSend(bool didSend)
{
    if (assign(m_didSend, didSend))
        Q_EMIT didSendChanged();
}

// --- Derived values ------------------------------------------------------------------------------------

QList<OrderDetail> PaymentQRViewModel::pickedOrders() const
{
    // The result follows the list's order, not the order of picking. The total, the transfer text,
    // the readiness check and the request all build on it, so they agree on which orders count.
    QList<OrderDetail> picked;
    for (const OrderDetail& order : m_orders) {
        if (m_pickedIds.contains(order.id))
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
    // An order without a payment code gives its number instead: one with code A1 and one without a
    // code but numbered 1002 give "Thanh toan A1 1002". The limit applies to the whole text,
    // prefix included.
    QStringList codes;
    for (const OrderDetail& order : pickedOrders())
        codes.append(order.paymentCode.value_or(order.orderNumber));
    return graphemes::cut(u"Thanh toan "_s + codes.join(u' '), contentLimit);
}

bool PaymentQRViewModel::canGenerate() const
{
    if (isGenerating())
        return false;
    // Without a saved account both a bank and a number are needed. A number of spaces alone counts
    // as missing, and the holder's name is not required.
    if (!m_selectedAccountId && (m_newBankBin.isEmpty() || trimSpacesAndTabs(m_newAccountNo).isEmpty()))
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
    // Edits a copy so that setPickedIds() can compare it with the old set and announce the change.
    // remove() tells whether the id was there, so one call both tests and unpicks: a, b toggled
    // with a gives b, and toggled again gives a, b.
    QSet<QString> ids = m_pickedIds;
    if (!ids.remove(orderId))
        ids.insert(orderId);
    setPickedIds(std::move(ids));
}

// --- Operations ----------------------------------------------------------------------------------------

void PaymentQRViewModel::launch(QCoro::Task<> (PaymentQRViewModel::*operation)())
{
    // A lambda coroutine reads its captures from the lambda object, not from its own frame, so
    // this relies on the launcher keeping that object until the work ends.
    m_load.launch([this, operation]() -> QCoro::Task<> { co_await (this->*operation)(); });
}

void PaymentQRViewModel::startLoad() { launch(&PaymentQRViewModel::load); }
void PaymentQRViewModel::startLoadOrders() { launch(&PaymentQRViewModel::loadOrders); }
void PaymentQRViewModel::startGenerate() { launch(&PaymentQRViewModel::generate); }
void PaymentQRViewModel::startSend() { launch(&PaymentQRViewModel::send); }

// Held busy while it runs, so that whoever keeps the model for work still on its way knows when it ended.
void PaymentQRViewModel::launchAccountWork(std::function<QCoro::Task<>()> work)
{
    m_load.launch([this, work = std::move(work)]() -> QCoro::Task<> {
        // Taken inside the coroutine, so the hold lasts across the change and the reload after it,
        // and ends whether the work returns or throws.
        const LoadState::BusyHold busy = m_accountChanges.holdBusy();
        co_await work();
    });
}

void PaymentQRViewModel::startMakeDefault(const QString& accountId)
{
    // An id that is not listed starts nothing. The account is copied into the work, because the
    // reload at its end replaces m_accounts and would leave a reference dangling.
    for (const BankAccountInfo& account : std::as_const(m_accounts)) {
        if (account.id == accountId) {
            launchAccountWork([this, account]() -> QCoro::Task<> { co_await makeDefault(account); });
            return;
        }
    }
}

void PaymentQRViewModel::startRemove(const QString& accountId)
{
    // Looks up and copies the account as startMakeDefault() does; here the reload normally drops
    // the very account being worked on.
    for (const BankAccountInfo& account : std::as_const(m_accounts)) {
        if (account.id == accountId) {
            launchAccountWork([this, account]() -> QCoro::Task<> { co_await remove(account); });
            return;
        }
    }
}

QCoro::Task<> PaymentQRViewModel::load()
{
    // Spans all three loads, so booting ends only after the orders have been handled.
    const LoadState::BusyHold booting = m_booting.holdBusy();
    PaymentQRService* service = &m_service;
    // The bank list only serves a typed account: it loads beside the accounts and its failure stays silent.
    // The child writes into shared state, never into this frame, so it may end after a cancelled load.
    const auto banks = std::make_shared<QList<Bank>>();
    const auto group = std::make_shared<TaskGroup>(TaskGroup::Policy::WaitForAll);
    group->add([service, banks]() -> QCoro::Task<> {
        auto banksCall = optionally([service] { return service->banks(); });
        *banks = (co_await std::move(banksCall)).value_or(QList<Bank>());
    });
    // Returns normally even when the accounts could not be loaded, so the banks and orders are
    // still fetched.
    co_await loadAccounts();
    auto banksCall = m_load.run(u"PaymentQRViewModel.banks"_s, [group] { return group->wait(); },
                                LoadState::Busy::Quiet);
    co_await std::move(banksCall);
    // Safe to read only after the wait above, as the child fills the list; a failed bank call
    // leaves it empty.
    setBanks(*banks);
    co_await loadOrders();
}

void PaymentQRViewModel::pickDefaultAccount()
{
    // The first account marked default wins, then the first in the list: a, b (default), c
    // (default) picks b. An empty list picks none, which turns the form to a typed account.
    std::optional<QString> pick;
    for (const BankAccountInfo& account : std::as_const(m_accounts)) {
        if (account.isDefault) {
            pick = account.id;
            break;
        }
    }
    if (!pick && !m_accounts.isEmpty())
        pick = m_accounts.first().id;
    setSelectedAccountId(std::move(pick));
}

QCoro::Task<> PaymentQRViewModel::loadAccounts()
{
    PaymentQRService* service = &m_service;
    auto accountsCall = m_load.run(u"PaymentQRViewModel.loadAccounts"_s, [service] { return service->bankAccounts(); },
                                   LoadState::Busy::Quiet);
    std::optional<QList<BankAccountInfo>> accounts = co_await std::move(accountsCall);
    // A failed call leaves the previous list and choice in place.
    if (!accounts)
        co_return;
    setAccounts(std::move(*accounts));
    // Until the first successful load an empty choice means nothing was chosen yet; afterwards it
    // means a typed account. The flag tells the two apart, so that later reloads do not override
    // typing.
    if (!m_accountsLoaded) {
        m_accountsLoaded = true;
        pickDefaultAccount();
        co_return;
    }
    // A typed new account, or a saved one still listed, stays chosen.
    if (!m_selectedAccountId)
        co_return;
    for (const BankAccountInfo& account : std::as_const(m_accounts)) {
        if (account.id == *m_selectedAccountId)
            co_return;
    }
    // The chosen account is no longer listed, so the choice falls back as on the first load.
    pickDefaultAccount();
}

QCoro::Task<> PaymentQRViewModel::loadOrders()
{
    // Quick toggles of "all orders" overlap their loads; the list shown must be the one asked for last, and
    // only the latest load's failure counts.
    const int generation = ++*m_ordersGeneration;
    // The new hold comes before the old one goes, so that busy does not flicker between two loads.
    std::optional<LoadState::BusyHold> busy(m_ordersLoad.holdBusy());
    m_ordersBusy.reset();
    m_ordersBusy.emplace(std::move(*busy));
    // The latest load lets busy go however it ends, a cancellation included.
    const auto idle = qScopeGuard(whileAlive(this, [this, generation] {
        // After a newer load has started, m_ordersBusy is that load's hold, and an older one must
        // not drop it.
        if (generation == *m_ordersGeneration)
            m_ordersBusy.reset();
    }));
    PaymentQRService* service = &m_service;
    std::optional<QString> customer = m_allOrders ? std::nullopt : m_customerId;
    auto ordersCall = m_load.run(
        u"PaymentQRViewModel.loadOrders"_s,
        [service, customer, generation, latest = m_ordersGeneration]() -> QCoro::Task<QList<OrderDetail>> {
            QList<OrderDetail> orders;
            auto failureOfCall =
                failureOf([&]() -> QCoro::Task<> { orders = co_await service->payableOrders(customer); });
            const Failure failure = co_await std::move(failureOfCall);
            // An outdated failure stops here, before m_load could show it, and an empty list is
            // returned that the check below discards. The counter is reached through its own
            // copied pointer, not through this.
            if (failure && generation == *latest)
                failure.rethrow();
            co_return orders;
        },
        LoadState::Busy::Quiet);
    std::optional<QList<OrderDetail>> orders = co_await std::move(ordersCall);
    // If load 1 answers after load 2 has started, 1 differs from 2 and its orders are dropped,
    // whichever reply comes first.
    if (generation != *m_ordersGeneration)
        co_return;
    if (orders) {
        setOrders(std::move(*orders));
        // Keeps the picks that are still listed: picks a and c with a reloaded list of a, b leave
        // a.
        QSet<QString> kept;
        for (const OrderDetail& order : std::as_const(m_orders)) {
            if (m_pickedIds.contains(order.id))
                kept.insert(order.id);
        }
        setPickedIds(std::move(kept));
    } else {
        // The picks are not pruned here, so a later load that lists those orders again finds them
        // still picked.
        setOrders({}); // a failure, shown
    }
}

QCoro::Task<> PaymentQRViewModel::makeDefault(BankAccountInfo account)
{
    PaymentQRService* service = &m_service;
    auto changeCall = m_load.run(u"PaymentQRViewModel.makeDefault"_s,
                                 [service, id = account.id] { return service->setDefaultBankAccount(id); },
                                 LoadState::Busy::Quiet);
    // Reloading takes the default marks from the service instead of editing them here. The current
    // choice stays if it is still listed, so a new default does not move it.
    if (co_await std::move(changeCall))
        co_await loadAccounts();
}

QCoro::Task<> PaymentQRViewModel::remove(BankAccountInfo account)
{
    PaymentQRService* service = &m_service;
    auto changeCall = m_load.run(u"PaymentQRViewModel.remove"_s,
                                 [service, id = account.id] { return service->deleteBankAccount(id); },
                                 LoadState::Busy::Quiet);
    // The reload also moves the choice when the removed account was the chosen one.
    if (co_await std::move(changeCall))
        co_await loadAccounts();
}

GenerateQRRequest PaymentQRViewModel::request() const
{
    // Sets either orderIds or amount, and either accountId or the typed fields; what stays unset
    // is left out of the body. Picks a and c with saved account 7 and blank content give just
    // orderIds a, c and accountId 7.
    GenerateQRRequest request;
    // Blank content stays unset, because a set field is sent even when empty.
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
    if (m_selectedAccountId) {
        request.accountId = m_selectedAccountId;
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
    // Has to come before the busy hold, which itself makes canGenerate() false; this is also what
    // turns away a second start while one runs.
    if (!canGenerate())
        co_return;
    const LoadState::BusyHold generating = m_generating.holdBusy();
    // The old QR goes before the call, so a failed generation leaves none behind to be sent.
    setResult(std::nullopt);
    setDidSend(false);
    PaymentQRService* service = &m_service;
    // The request is built here, before the wait, so edits made meanwhile do not reach it.
    auto generateCall = m_load.run(u"PaymentQRViewModel.generate"_s,
                                   [service, body = request()] { return service->generateQR(body); },
                                   LoadState::Busy::Quiet);
    const std::optional<GeneratedQR> generated = co_await std::move(generateCall);
    if (!generated)
        co_return;
    setResult(generated->qr);
    // Comes before the account reload, so that an error from that reload stays visible.
    m_load.clearError();
    if (generated->savedAccount) {
        // The typed account is saved now: the choice moves to it.
        co_await loadAccounts();
        // Comes after the reload, because a first successful load picks the default account and
        // would override it. It is set even when the reload failed.
        setSelectedAccountId(generated->savedAccount->id);
    }
}

QCoro::Task<> PaymentQRViewModel::send()
{
    // The dereference below relies on canSend() being false while there is no result.
    if (!canSend())
        co_return;
    const PaymentQR qr = *m_result; // a QR generated meanwhile does not change this send
    const QString conversation = m_conversationId;
    const LoadState::BusyHold sending = m_sending.holdBusy();
    PaymentQRService* service = &m_service;
    auto imageCall = m_load.run(
        u"PaymentQRViewModel.send"_s,
        [service, conversation, qr] { return service->sendMessage(conversation, qr.url, u"image"_s, qr.url); },
        LoadState::Busy::Quiet, u"Chưa gửi được mã QR: "_s);
    // Without the image nothing more is sent, so the transfer text never goes out alone.
    if (!co_await std::move(imageCall))
        co_return;
    // Marks the image alone: it stays set even if the text below fails.
    setDidSend(true);
    m_load.clearError();
    // Read only now, so switching the text on or off while the image is on its way still counts.
    if (!m_sendText)
        co_return;
    // The image is in the chat already: the text's failure is told apart from a failed send.
    auto textCall = m_load.run(
        u"PaymentQRViewModel.sendText"_s,
        [service, conversation, text = qr.transferText()] {
            return service->sendMessage(conversation, text, u"text"_s, std::nullopt);
        },
        LoadState::Busy::Quiet, u"Đã gửi ảnh QR nhưng chưa gửi được tin thông tin chuyển khoản: "_s);
    // The outcome needs no check, as nothing follows and a failure is reported with the prefix
    // given above.
    co_await std::move(textCall);
}

} // namespace marovelle
