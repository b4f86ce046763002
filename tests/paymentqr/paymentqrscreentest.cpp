// The payment QR form's screen side: typed amounts and content as the model keeps them, and the account
// work that a closing sheet waits for.

#include "memorypaymentqrservice.h"
#include "paymentqr/paymentqrviewmodel.h"
#include "testsupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;
using marovelle::testing::MemoryPaymentQRService;

namespace {

class PaymentQRScreen : public ::testing::Test {
protected:
    MemoryPaymentQRService service;
    // Declared after the service it refers to, so it is built later and destroyed first.
    PaymentQRViewModel model{service, u"c-1"_s, u"cu-1"_s};
};

TEST_F(PaymentQRScreen, ContentIsCutAtFiftyCharactersAsSeen)
{
    const QString decomposed = u"a\u0300"_s; // "à" as two code points
    // Sixty letters are 120 code units here. The limit counts letters with their marks, so 50
    // pairs remain and none is split.
    model.setContentText(decomposed.repeated(60));
    EXPECT_EQ(model.content(), decomposed.repeated(50));
    model.setContentText(u"Thanh toán đơn"_s);
    EXPECT_EQ(model.content(), u"Thanh toán đơn"_s); // accents stay as typed
}

TEST_F(PaymentQRScreen, AccentedContentIsSaidNotChanged)
{
    const QString said = u"Nội dung còn chữ có dấu: nhiều ngân hàng không nhận, hãy gõ không dấu."_s;
    const struct {
        const char* name;
        QString content;
        bool accented;
    } cases[] = {
        {"none typed", QString(), false},
        {"plain letters, digits and signs", u"Thanh toan DH0042 - 2/3"_s, false},
        {"a tone mark", u"Thanh toán"_s, true},
        {"a decomposed mark", u"Thanh toán"_s, true},
        {"đ without a mark", u"Tien do"_s + QChar(0x0111), true},
        {"Đ in capitals", QChar(0x0110) + u"ON 12"_s, true},
    };
    // The letters đ and Đ have no Unicode decomposition, so a search for combining marks alone
    // would miss them. The content must come back untouched in every case, since the model only
    // warns.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model.setContentText(c.content);
        EXPECT_EQ(model.content(), c.content);
        EXPECT_EQ(model.contentProblem(), c.accented ? said : QString());
    }
}

TEST_F(PaymentQRScreen, TheAmountFieldWritesOnlyFiniteNumbers)
{
    model.setAmountText(u"1.250.000"_s);
    EXPECT_EQ(model.amount(), 1250000);
    EXPECT_EQ(model.amountText(), u"1.250.000"_s);
    // 1e999 overflows a double to infinity and abc is no number, so both leave the earlier amount
    // standing. Blank text below does write: it sets 0, which is shown as an empty field.
    for (const QString& text : {u"1e999"_s, u"abc"_s})
        model.setAmountText(text);
    EXPECT_EQ(model.amount(), 1250000);
    model.setAmountText(u"  "_s);
    EXPECT_EQ(model.amount(), 0);
    EXPECT_EQ(model.amountText(), QString());
}

TEST_F(PaymentQRScreen, AccountWorkIsCountedUntilItEnds)
{
    service.accounts = {BankAccountInfo{u"a1"_s, u"970436"_s, u"Vietcombank"_s, u"01"_s, {}, {}, false},
                        BankAccountInfo{u"a2"_s, u"970436"_s, u"Vietcombank"_s, u"02"_s, {}, {}, true}};
    await(model.loadAccounts());
    QSignalSpy changes(&model, &PaymentQRViewModel::isChangingAccountsChanged);
    model.startMakeDefault(u"a1"_s);
    model.startRemove(u"a2"_s);
    // The start methods hand back no task to await, so the event loop runs until the work ends.
    // Overlapping jobs may share one rise and fall (2 signals) or each have their own (4), hence
    // at least two and an even count.
    ASSERT_TRUE(marovelle::testing::spinUntil([&] { return !model.isChangingAccounts() && changes.count() >= 2; }));
    EXPECT_EQ(changes.count() % 2, 0); // every rise has its fall
    // An id missing from the loaded list is ignored.
    model.startRemove(u"unknown"_s); // no such account: nothing starts
    EXPECT_FALSE(model.isChangingAccounts());
}

} // namespace
