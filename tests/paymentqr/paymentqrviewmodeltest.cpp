// The payment QR sheet's model over an in-memory service: the suggested content, readiness and the request
// per mode and account kind, the account choice across reloads, order loads, and the two-message send.

#include "api/apierror.h"
#include "fakes/reportcapture.h"
#include "memorypaymentqrservice.h"
#include "paymentqr/paymentqrviewmodel.h"
#include "testsupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::ReportCapture;
using marovelle::testing::await;
using marovelle::testing::MemoryPaymentQRService;
using Mode = PaymentQRViewModel::Mode;

namespace marovelle {
// Failures show the body as it would go out.
inline void PrintTo(const GenerateQRRequest& request, std::ostream* out)
{
    *out << json::encode(request).toStdString();
}
} // namespace marovelle

namespace {

OrderDetail order(const QString& id, const QString& number, std::optional<QString> code = {}, double total = 100000)
{
    OrderDetail o;
    o.id = id;
    o.orderNumber = number;
    o.paymentCode = std::move(code);
    o.total = total;
    return o;
}

BankAccountInfo account(const QString& id, bool isDefault = false)
{
    // The id is appended to the number, so accounts differ in more than their id: a1 gets 0123a1.
    return BankAccountInfo{id, u"970436"_s, u"Vietcombank"_s, u"0123"_s + id, u"LAN"_s, {}, isDefault};
}

PaymentQR qr(const QString& url = u"http://127.0.0.1/qr/1.png"_s)
{
    return PaymentQR{url, 150000, u"Thanh toan DH1"_s, u"Vietcombank"_s, u"0123"_s, u"NGUYEN THI LAN"_s};
}

// Starts each test with two accounts, the second being the default, and two orders. A plain load()
// therefore selects a2, which the expected requests below rely on. The model is declared last, so
// it is destroyed before the service it refers to.
class PaymentQRModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        service.accounts = {account(u"a1"_s), account(u"a2"_s, true)};
        // Reads the member at call time, so a test can assign other orders and have the next load
        // return them.
        service.ordersReply = [this](const std::optional<QString>&) { return orders; };
        service.generateReply = [](const GenerateQRRequest&) { return GeneratedQR{qr(), std::nullopt}; };
        model = std::make_unique<PaymentQRViewModel>(service, u"c-1"_s, u"cu-1"_s);
    }

    MemoryPaymentQRService service;
    QList<OrderDetail> orders{order(u"o1"_s, u"DH-001"_s), order(u"o2"_s, u"DH-002"_s, u"PAY2"_s, 50000)};
    std::unique_ptr<PaymentQRViewModel> model;
};

TEST_F(PaymentQRModel, AutoContentFollowsTheListNotThePicking)
{
    // The prefix "Thanh toan " takes 11 characters and the 38 letters bring it to 49, so the e
    // with both marks is the 50th and XYZ falls away. Counting code units would cut at the bare e
    // and lose its marks.
    const QString longCode = QString(38, u'A') + u"e\u0301\u0323XYZ"_s; // the 50th character carries two marks
    // In the third case the prefix is 11 long, the first two codes with their spaces take 15 each,
    // which makes 41, and 9 characters of the third code fit: DH-2024-0.
    const struct {
        const char* name;
        QList<OrderDetail> orders;
        QStringList picks; // in picking order
        QString content;
    } cases[] = {
        {"nothing picked: the prefix with its space", {order(u"o1"_s, u"DH-001"_s)}, {}, u"Thanh toan "_s},
        {"list order, number without a code", {order(u"o1"_s, u"DH-001"_s), order(u"o2"_s, u"DH-002"_s, u"PAY2"_s)},
         {u"o2"_s, u"o1"_s}, u"Thanh toan DH-001 PAY2"_s},
        {"cut at 50 inside a code",
         {order(u"o1"_s, u"1"_s, u"DH-2024-000001"_s), order(u"o2"_s, u"2"_s, u"DH-2024-000002"_s),
          order(u"o3"_s, u"3"_s, u"DH-2024-000003"_s)},
         {u"o1"_s, u"o2"_s, u"o3"_s}, u"Thanh toan DH-2024-000001 DH-2024-000002 DH-2024-0"_s},
        {"a Vietnamese letter counts once", {order(u"o1"_s, u"1"_s, longCode)}, {u"o1"_s},
         u"Thanh toan "_s + QString(38, u'A') + u"e\u0301\u0323"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        orders = c.orders;
        // A new model per case, because picks are toggled and would carry over into the next one.
        PaymentQRViewModel fresh(service, u"c-1"_s, u"cu-1"_s);
        await(fresh.loadOrders());
        // The second case picks o2 before o1, yet the text names DH-001 first: the order of the
        // loaded list decides. An order's payment code is preferred, and its number stands in when
        // it has none.
        for (const auto& id : c.picks)
            fresh.toggle(id);
        EXPECT_EQ(fresh.autoContent(), c.content);
    }
}

// Each case states the full request expected, or none when the form must not be ready. Comparing
// whole requests also catches a field that should have been left out for that mode or account
// kind.
TEST_F(PaymentQRModel, ReadinessAndRequestPerModeAndAccount)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The defaults describe a form with blanks around number, name and content, so the cases show
    // which of them are trimmed. The new account's fields are applied only when newAccount is set.
    struct Setup {
        Mode mode = Mode::Orders;
        QStringList picks;
        double amount = 0;
        bool newAccount = false;
        QString bin = u"970436"_s;
        QString number = u" 0123 "_s;
        QString name = u"  Lan \t"_s;
        bool save = true;
        QString content = u" Tiền bánh "_s;
        bool dropPicked = false; // the picked orders vanish in a reload that fails
    };
    // What every request with a saved account shares: the default a2 chosen by load(), and the
    // content trimmed at both ends but with its accents kept.
    const auto saved = [] {
        GenerateQRRequest r;
        r.accountId = u"a2"_s;
        r.content = u"Tiền bánh"_s;
        return r;
    };
    // In orders mode the ids go out in list order and the amount stays unset, even though this
    // case sets 999.
    GenerateQRRequest ordersSaved = saved();
    ordersSaved.orderIds = QList<QString>{u"o1"_s, u"o2"_s};
    // The reverse in manual mode: the amount goes out and the order ids stay unset, although o1 is
    // picked.
    GenerateQRRequest manualSaved = saved();
    manualSaved.amount = 150000;
    GenerateQRRequest manualNew;
    manualNew.amount = 5;
    manualNew.bankBin = u"970436"_s;
    // The number is sent exactly as typed, blanks included, while the name is trimmed. Trimming
    // matters only for readiness here: a number made of blanks alone is refused.
    manualNew.accountNo = u" 0123 "_s;
    manualNew.accountName = u"Lan"_s;
    manualNew.save = false;
    manualNew.content = u"Tiền bánh"_s;
    // Blank inputs are treated differently: an empty name is still sent as an empty string, but
    // blank content is left out of the request.
    GenerateQRRequest emptyName = manualNew;
    emptyName.accountName = u""_s;
    emptyName.save = true;
    emptyName.content = std::nullopt;
    // An amount is accepted only when it is finite and above zero, so 0, -1, NaN and infinity all
    // leave the form unready. NaN needs care, as every ordered comparison with it is false.
    const struct {
        const char* name;
        Setup setup;
        std::optional<GenerateQRRequest> request; // none: not ready
    } cases[] = {
        {"orders, saved account: ids in list order, no amount",
         {Mode::Orders, {u"o2"_s, u"o1"_s}, 999}, ordersSaved},
        {"manual, saved account: the amount even with picks", {Mode::Manual, {u"o1"_s}, 150000}, manualSaved},
        {"manual, new account as typed", {Mode::Manual, {}, 5, true, u"970436"_s, u" 0123 "_s, u"  Lan \t"_s, false},
         manualNew},
        {"new account without a name, blank content",
         {Mode::Manual, {}, 5, true, u"970436"_s, u" 0123 "_s, u" "_s, true, u" \t "_s}, emptyName},
        {"manual with amount 0", {Mode::Manual, {}, 0}, {}},
        {"manual with a negative amount", {Mode::Manual, {}, -1}, {}},
        {"manual with NaN", {Mode::Manual, {}, nan}, {}},
        {"manual with infinity", {Mode::Manual, {}, inf}, {}},
        {"orders with nothing picked", {Mode::Orders, {}}, {}},
        {"orders whose picks are no longer listed", {Mode::Orders, {u"o1"_s}, 0, false}, {}},
        {"new account number of spaces", {Mode::Manual, {}, 5, true, u"970436"_s, u" \t "_s}, {}},
        {"new account without a bank", {Mode::Manual, {}, 5, true, u""_s}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PaymentQRViewModel fresh(service, u"c-1"_s, u"cu-1"_s);
        await(fresh.load());
        for (const auto& id : c.setup.picks)
            fresh.toggle(id);
        if (std::string_view(c.name) == "orders whose picks are no longer listed") {
            // The failed reload empties the list but not the set of picks. One id is still picked
            // and none is listed, so canGenerate() has to look at the listed orders and not at the
            // size of the set.
            service.ordersReply = [](const std::optional<QString>&) -> QList<OrderDetail> {
                throw APIError(500, u"Lỗi"_s);
            };
            await(fresh.loadOrders());
            // The service is shared by all cases, so the working script is put back before the
            // next model loads.
            service.ordersReply = [this](const std::optional<QString>&) { return orders; };
            EXPECT_EQ(fresh.pickedIds().size(), 1); // the failed reload keeps the pick
        }
        fresh.setMode(c.setup.mode);
        fresh.setAmount(c.setup.amount);
        fresh.setContent(c.setup.content);
        if (c.setup.newAccount) {
            // No selected id means the form for a new account is in use; until then the typed
            // fields play no part in the request.
            fresh.setSelectedAccountId(std::nullopt);
            fresh.setNewBankBin(c.setup.bin);
            fresh.setNewAccountNo(c.setup.number);
            fresh.setNewAccountName(c.setup.name);
            fresh.setSaveNewAccount(c.setup.save);
        }
        EXPECT_EQ(fresh.canGenerate(), c.request.has_value());
        service.generations.clear();
        // Called for unready forms too: generate() must check readiness itself and send nothing,
        // not rely on a disabled button.
        await(fresh.generate());
        if (c.request) {
            ASSERT_EQ(service.generations.size(), 1);
            EXPECT_EQ(service.generations[0], *c.request);
            EXPECT_EQ(fresh.result(), qr());
        } else {
            EXPECT_TRUE(service.generations.isEmpty());
        }
    }
}

TEST_F(PaymentQRModel, TheSavedAccountIsChosenAfterGeneration)
{
    await(model->load());
    model->setSelectedAccountId(std::nullopt);
    model->setNewBankBin(u"970436"_s);
    model->setNewAccountNo(u"999"_s);
    model->setMode(Mode::Manual);
    model->setAmount(1000);
    // The account goes into both the reply and the service's list, as after a real save. The model
    // then lists three accounts, and its choice moves from the typed account to a9, so the next
    // request would carry an id and not the typed fields.
    service.generateReply = [this](const GenerateQRRequest&) {
        service.accounts.append(account(u"a9"_s));
        return GeneratedQR{qr(), account(u"a9"_s)};
    };
    await(model->generate());
    EXPECT_EQ(model->accounts().size(), 3);
    EXPECT_EQ(model->selectedAccountId(), u"a9"_s);
    EXPECT_FALSE(model->usesNewAccount());
    EXPECT_FALSE(model->isGenerating());
}

TEST_F(PaymentQRModel, AccountChoiceAcrossReloads)
{
    const struct {
        const char* name;
        QList<BankAccountInfo> accounts;
        std::optional<QString> chosen;
    } firstLoads[] = {
        {"the default", {account(u"a1"_s), account(u"a2"_s, true)}, u"a2"_s},
        {"no default: the first", {account(u"a1"_s), account(u"a2"_s)}, u"a1"_s},
        {"no accounts: a new one", {}, std::nullopt},
    };
    // Needs a new model each time, since a model that has already loaded keeps its earlier choice
    // when it can.
    for (const auto& c : firstLoads) {
        SCOPED_TRACE(c.name);
        service.accounts = c.accounts;
        PaymentQRViewModel fresh(service, u"c-1"_s, {});
        await(fresh.loadAccounts());
        EXPECT_EQ(fresh.selectedAccountId(), c.chosen);
    }

    service.accounts = {account(u"a1"_s), account(u"a2"_s, true), account(u"a3"_s)};
    await(model->loadAccounts());
    model->setSelectedAccountId(u"a3"_s);
    // The new flag comes back through a reload, because the model is handed only a copy of the
    // account. The choice of a3 is neither the old default nor the new one, so keeping it cannot
    // be a coincidence.
    await(model->makeDefault(account(u"a1"_s)));
    EXPECT_EQ(service.defaults, QStringList{u"a1"_s});
    EXPECT_TRUE(model->accounts()[0].isDefault);
    EXPECT_EQ(model->selectedAccountId(), u"a3"_s); // still listed: still chosen

    await(model->remove(account(u"a3"_s)));
    EXPECT_EQ(model->selectedAccountId(), u"a1"_s); // gone: the default again

    model->setSelectedAccountId(std::nullopt); // typing a new account survives a reload
    await(model->loadAccounts());
    EXPECT_EQ(model->selectedAccountId(), std::nullopt);

    // A refused change shows its message, is reported once, and reloads nothing.
    const int loads = service.accountLoads;
    // Throws before the service records or changes anything, so a1 and a2 remain for the checks
    // that follow.
    service.failAccountChange = [](const QString&) { throw APIError(403, u"Không có quyền"_s); };
    // Each entry holds a function and not a running task, so the change starts inside the loop,
    // once that case's report capture exists.
    const struct {
        const char* name;
        std::function<QCoro::Task<>()> change;
        QString where;
    } refused[] = {
        {"a removal", [&] { return model->remove(account(u"a1"_s)); }, u"PaymentQRViewModel.remove"_s},
        {"a new default", [&] { return model->makeDefault(account(u"a1"_s)); }, u"PaymentQRViewModel.makeDefault"_s},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        ReportCapture reports;
        await(c.change());
        EXPECT_EQ(model->errorMessage(), u"Không có quyền"_s);
        // The count from before the refusals must not move: a refused change goes straight to the
        // message, without another load.
        EXPECT_EQ(service.accountLoads, loads);
        ASSERT_EQ(reports.entries().size(), 1);
        EXPECT_EQ(reports.entries()[0].extras.value(u"where"_s), c.where);
    }

    // A failed reload keeps the list and the choice, and is reported.
    ReportCapture reports;
    service.failAccounts = [] { throw APIError(500, u"Lỗi máy chủ"_s); };
    // By now a1 is both the first account and the default, so choosing a2 makes any reset of the
    // choice visible.
    model->setSelectedAccountId(u"a2"_s);
    await(model->loadAccounts());
    EXPECT_EQ(model->accounts().size(), 2);
    EXPECT_EQ(model->selectedAccountId(), u"a2"_s);
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries()[0].extras.value(u"where"_s), u"PaymentQRViewModel.loadAccounts"_s);
}

TEST_F(PaymentQRModel, LoadingSurvivesABankFailureAndTheNewestOrderListWins)
{
    ReportCapture reports;
    // The bank list is optional for load(): its failure shows no message and leaves no report, and
    // the accounts and orders still arrive.
    service.banksReply = []() -> QList<Bank> { throw APIError(500, u"Lỗi"_s); };
    await(model->load());
    EXPECT_TRUE(model->banks().isEmpty());
    EXPECT_FALSE(model->errorMessage());
    EXPECT_TRUE(reports.entries().isEmpty());
    EXPECT_EQ(model->selectedAccountId(), u"a2"_s);
    EXPECT_EQ(model->orders().size(), 2);
    EXPECT_EQ(service.orderLoads.last(), u"cu-1"_s);
    EXPECT_FALSE(model->isBooting());

    // Two quick toggles of "all orders": the reply asked for last is the one kept, whatever order they come.
    service.ordersReply = [](const std::optional<QString>& customer) {
        // The id tells which of the two requests a list answers.
        return QList<OrderDetail>{order(customer ? u"mine"_s : u"everyone"_s, u"1"_s)};
    };
    service.ordersGate.close();
    model->setAllOrders(true);
    // A QCoro task runs at once up to its first suspension, so this load has recorded its customer
    // and waits at the gate before the setting changes back.
    auto everyone = model->loadOrders();
    model->setAllOrders(false);
    auto mine = model->loadOrders();
    // Skips the load made by load(). Exactly two entries follow, so changing the setting did not
    // start a load of its own.
    EXPECT_EQ(service.orderLoads.mid(1), (QList<std::optional<QString>>{std::nullopt, u"cu-1"_s}));
    // Entries are released by arrival, counted from 0, so the newer load finishes first. The older
    // reply then comes last and must be dropped, or it would replace "mine" with "everyone".
    service.ordersGate.release(1);
    await(std::move(mine));
    service.ordersGate.release(0);
    await(std::move(everyone));
    EXPECT_EQ(model->orders().first().id, u"mine"_s);
    EXPECT_FALSE(model->isLoadingOrders());

    // A failed load empties the list, keeps the picks and is reported.
    service.ordersGate.open();
    model->toggle(u"mine"_s);
    service.ordersReply = [](const std::optional<QString>&) -> QList<OrderDetail> { throw APIError(500, u"Lỗi"_s); };
    await(model->loadOrders());
    // Orders differ from accounts here: a failed account reload keeps the old list, a failed order
    // load clears it. The picks are a separate set of ids and stay.
    EXPECT_TRUE(model->orders().isEmpty());
    EXPECT_EQ(model->pickedIds(), QSet<QString>{u"mine"_s});
    EXPECT_EQ(model->errorMessage(), u"Lỗi"_s);
    EXPECT_EQ(reports.entries().last().extras.value(u"where"_s), u"PaymentQRViewModel.loadOrders"_s);
}

TEST_F(PaymentQRModel, ACancelledLoadOnlyLowersItsFlag)
{
    await(model->load());
    model->setContent(u"x"_s);
    service.ordersGate.close();
    {
        CancelScope scope;
        scope.launch([this]() -> QCoro::Task<> { co_await model->loadOrders(); });
        // The launched task runs as far as the closed gate before launch() returns, so the flag is
        // already up and the cancel meets a load in progress.
        EXPECT_TRUE(model->isLoadingOrders());
        scope.cancel();
    }
    // The cancelled task may need the event loop to unwind, hence the wait. The two orders and the
    // absent message then show that cancelling is not handled like a failed load, which would have
    // cleared the list.
    EXPECT_TRUE(marovelle::testing::spinUntil([this] { return !model->isLoadingOrders(); }));
    EXPECT_EQ(model->orders().size(), 2);
    EXPECT_FALSE(model->errorMessage());
}

// The image goes first and decides the outcome. If it fails, the text is not tried and nothing
// counts as sent; if only the text fails, the image is already out, so didSend() is true but an
// error is still shown.
TEST_F(PaymentQRModel, SendingTheImageThenTheText)
{
    const struct {
        const char* name;
        bool sendText;
        const char* failing; // "image", "text" or nothing
        QStringList types;   // of the messages that went out
        bool didSend;
        QString error;
        int reports;
    } cases[] = {
        {"both", true, "", {u"image"_s, u"text"_s}, true, QString(), 0},
        {"text off: one message", false, "", {u"image"_s}, true, QString(), 0},
        {"image fails: no text", true, "image", {}, false, u"Chưa gửi được mã QR: Mất kết nối"_s, 1},
        {"text fails: sent, reported once", true, "text", {u"image"_s}, true,
         u"Đã gửi ảnh QR nhưng chưa gửi được tin thông tin chuyển khoản: Mất kết nối"_s, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportCapture reports;
        service.messages.clear();
        // The script throws before the fake records the message, so a failed one is absent from
        // the list. An empty name in the table matches neither type and lets both through.
        service.failMessage = [&c](const MemoryPaymentQRService::SentMessage& m) {
            if (m.type == QLatin1StringView(c.failing))
                throw APIError(502, u"Mất kết nối"_s);
        };
        PaymentQRViewModel fresh(service, u"c-1"_s, u"cu-1"_s);
        await(fresh.load());
        fresh.toggle(u"o1"_s);
        fresh.setSendText(c.sendText);
        // With no generated QR there is nothing to send, and the call must end without a message.
        await(fresh.send()); // nothing to send yet
        EXPECT_TRUE(service.messages.isEmpty());
        await(fresh.generate());
        await(fresh.send());
        QStringList types;
        for (const auto& m : service.messages)
            types.append(m.type);
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(fresh.didSend(), c.didSend);
        EXPECT_EQ(fresh.errorText(), c.error);
        EXPECT_EQ(reports.entries().size(), c.reports);
        EXPECT_FALSE(fresh.isSending());
        if (!service.messages.isEmpty()) {
            // An image message carries the picture's address twice, as content and as media
            // address; the text message after it has no media address at all.
            EXPECT_EQ(service.messages[0].content, qr().url);
            EXPECT_EQ(service.messages[0].mediaUrl, qr().url);
            EXPECT_EQ(service.messages[0].conversationId, u"c-1"_s);
        }
        if (service.messages.size() == 2) {
            EXPECT_EQ(service.messages[1].content, qr().transferText());
            EXPECT_EQ(service.messages[1].mediaUrl, std::nullopt);
        }
    }
}

// The cases run in order on one model, each starting from the state the previous one left, so
// moving a row changes the expected counts.
TEST_F(PaymentQRModel, DerivedValuesAnnounceTheirInputs)
{
    await(model->load());
    // The spies are attached after load(), so its own signals are not counted.
    QSignalSpy picked(model.get(), &PaymentQRViewModel::pickedChanged);
    QSignalSpy ready(model.get(), &PaymentQRViewModel::canGenerateChanged);
    QSignalSpy sendable(model.get(), &PaymentQRViewModel::canSendChanged);
    // The signals announce a changed input, even if the derived value may stay as it was; setting
    // an equal amount announces nothing. In the generation case, choosing a1 gives one of the
    // three readiness signals, as the account case shows, and generate() gives the other two.
    const struct {
        const char* name;
        std::function<void()> change;
        int picked, ready, sendable;
    } cases[] = {
        {"a pick", [&] { model->toggle(u"o1"_s); }, 1, 1, 0},
        {"the mode", [&] { model->setMode(Mode::Manual); }, 0, 1, 0},
        {"the amount", [&] { model->setAmount(5); }, 0, 1, 0},
        {"the same amount", [&] { model->setAmount(5); }, 0, 0, 0},
        {"the account", [&] { model->setSelectedAccountId(std::nullopt); }, 0, 1, 0},
        {"the bank of a new account", [&] { model->setNewBankBin(u"970436"_s); }, 0, 1, 0},
        {"a generated QR", [&] { model->setSelectedAccountId(u"a1"_s); await(model->generate()); }, 0, 3, 1},
        {"the content only", [&] { model->setContent(u"x"_s); }, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        picked.clear();
        ready.clear();
        sendable.clear();
        c.change();
        EXPECT_EQ(picked.size(), c.picked);
        EXPECT_EQ(ready.size(), c.ready);
        EXPECT_EQ(sendable.size(), c.sendable);
    }
}

TEST_F(PaymentQRModel, ASendKeepsTheQRItStartedWith)
{
    await(model->load());
    model->toggle(u"o1"_s);
    await(model->generate());
    // Closed before the send starts, so the image message is held and the send stays in progress
    // during the steps below.
    service.messageGate.close();
    auto sending = model->send();
    EXPECT_FALSE(model->canSend());
    // Has to return at once: if it also sent a message it would wait at the closed gate and the
    // test would hang here.
    await(model->send()); // refused while sending
    service.generateReply = [](const GenerateQRRequest&) { return GeneratedQR{qr(u"http://127.0.0.1/qr/2.png"_s), {}}; };
    // Generating is allowed during a send and replaces the result shown, but the send in progress
    // must not pick up the second picture.
    await(model->generate());
    service.messageGate.open();
    await(std::move(sending));
    // Image and text of the first send only; the refused second send added nothing.
    ASSERT_EQ(service.messages.size(), 2);
    EXPECT_EQ(service.messages[0].content, u"http://127.0.0.1/qr/1.png"_s);
    EXPECT_EQ(model->result()->url, u"http://127.0.0.1/qr/2.png"_s);
}

} // namespace
