// The try-out's e-invoices through the real client: the catalogue, the two known tax codes, and an invoice
// whose repeated request id answers duplicate.

#include "api/apitestfixture.h"
#include "fakes/demo/demoinvoices.h"
#include "invoices/apimisaservice.h"
#include "invoices/invoiceviewmodel.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::testing::await;

namespace {

// Runs InvoiceViewModel and APIMisaService against the demo MISA replies installed on the
// fixture's fake service. SetUp installs the replies and picks a workspace before a test sends its
// first request. One test then walks the sheet in order: load, tax-code lookups, a line, submit,
// and the same request again past the model. The other switches the workspace and expects an empty
// channel list.
class DemoInvoicesTest : public marovelle::testing::ApiTest {
protected:
    void SetUp() override
    {
        ApiTest::SetUp();
        fakes::DemoInvoices::install(service);
        client->setWorkspace(u"ws-own"_s);
        adapter = std::make_unique<APIMisaService>(*client);
    }

    std::unique_ptr<APIMisaService> adapter;
};

TEST_F(DemoInvoicesTest, TheSheetMakesOneInvoicePerRequestId)
{
    InvoiceViewModel model(*adapter, u"conv-c-01"_s, u"c-01"_s, u"Trần Minh Anh"_s, {}, u"0901234567"_s);
    await(model.load());
    ASSERT_FALSE(model.errorMessage()) << model.errorText().toStdString();
    EXPECT_EQ(model.items().size(), fakes::DemoInvoices::itemCount);
    QSet<double> rates;
    for (const auto& item : model.items())
        rates.insert(item.vatRate);
    // A set ignores order and repeats, so this proves that both rates occur in the catalogue and
    // that no third one does.
    EXPECT_EQ(rates, (QSet<double>{8, 10}));

    const struct {
        QString code;
        bool warning;
    } lookups[] = {{u"0109876543"_s, true}, {u"0312345678"_s, false}};
    for (const auto& c : lookups) {
        // The buyer is copied, edited and set back whole, so the name and phone from the
        // constructor survive. The company name checked after the loop is the one standing once
        // the second code has been looked up.
        InvoiceBuyer buyer = model.buyer();
        buyer.type = InvoiceBuyer::Kind::Business;
        buyer.taxId = c.code;
        model.setBuyer(buyer);
        await(model.lookupTaxCode());
        ASSERT_TRUE(model.lookupHint());
        EXPECT_EQ(model.lookupHint()->warning, c.warning) << model.lookupHint()->text.toStdString();
    }
    EXPECT_EQ(model.buyer().companyName, u"Công ty TNHH Bánh Ngọt Sài Gòn"_s);

    model.setItemSearch(u"banh mi"_s);
    ASSERT_FALSE(model.filteredItems().isEmpty());
    model.add(model.filteredItems().first());
    // Copied before submit, because a successful submit gives the model a new request id; read
    // afterwards, it would name a different invoice.
    const QString key = model.requestId();
    await(model.submit());
    ASSERT_TRUE(model.result()) << model.errorText().toStdString();
    EXPECT_EQ(model.result()->duplicate, false);
    EXPECT_EQ(model.result()->invoice.totals->total, model.totals().total);

    // The same request id once more, as after a lost reply: the first invoice, marked duplicate.
    CreateInvoiceRequest again{u"conv-c-01"_s, {}, key, model.buyer(), model.lines()};
    // Sent through the adapter, as the model refuses a second submit once it has a result.
    const InvoiceResult repeated = await(adapter->createInvoice(*model.channelId(), again));
    EXPECT_EQ(repeated.duplicate, true);
    EXPECT_EQ(repeated.invoice, model.result()->invoice);
}

TEST_F(DemoInvoicesTest, TheOtherWorkspaceHasNoChannel)
{
    client->setWorkspace(u"ws-team"_s);
    EXPECT_TRUE(await(adapter->misaChannels()).isEmpty());
}

} // namespace
