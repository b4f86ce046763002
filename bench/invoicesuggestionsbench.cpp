// The invoice sheet's suggestions over a 10,000-item Vietnamese catalogue: one read of filteredItems for a
// typed query, as the list re-reads it on every keystroke. The catalogue is folded once when it arrives, so a
// read folds only the query. A query matching late in the catalogue walks it all; a common one stops at 30.

#include "invoices/invoiceviewmodel.h"

#include <benchmark/benchmark.h>

using namespace marovelle;

namespace {

// Answers at once with a fixed catalogue.
class FixedMisaService final : public MisaService {
public:
    QList<MisaItem> items;
    QCoro::Task<QList<MisaChannel>> misaChannels() override
    {
        co_return QList<MisaChannel>{{QStringLiteral("ch"), QStringLiteral("MISA")}};
    }
    QCoro::Task<QList<MisaItem>> misaItems(QString) override { co_return QList<MisaItem>(items); }
    QCoro::Task<TaxLookup> misaLookup(QString, QString) override { co_return TaxLookup{}; }
    QCoro::Task<InvoiceResult> createInvoice(QString, CreateInvoiceRequest) override { co_return InvoiceResult{}; }
};

QList<MisaItem> catalogue(int count)
{
    const QStringList kinds{QStringLiteral("Bánh bông lan trứng muối"), QStringLiteral("Bánh mì thịt nướng"),
                            QStringLiteral("Cà phê sữa đá"),           QStringLiteral("Trà đào cam sả"),
                            QStringLiteral("Bánh pía đậu xanh sầu riêng"), QStringLiteral("Sữa chua nếp cẩm"),
                            QStringLiteral("Bánh kem dâu tây Đà Lạt"), QStringLiteral("Nước ép ổi hồng")};
    QList<MisaItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString name = kinds.at(i % kinds.size()) + QStringLiteral(" loại %1").arg(i);
        items.append(MisaItem{QStringLiteral("item-%1").arg(i), QStringLiteral("SP%1").arg(i, 5, 10, QLatin1Char('0')),
                              name, QStringLiteral("cái"), 10000.0 + i, i % 2 ? 8.0 : 10.0, std::nullopt});
    }
    return items;
}

void BM_InvoiceSuggestions_10000Items(benchmark::State& state, const char* query)
{
    FixedMisaService service;
    service.items = catalogue(10000);
    InvoiceViewModel model(service, QStringLiteral("c-1"), std::nullopt, QStringLiteral("Lan"), {}, {});
    model.load(); // answers at once: the catalogue is in and folded when this returns
    if (model.items().size() != 10000) {
        state.SkipWithError("the catalogue did not load");
        return;
    }
    model.setItemSearch(QString::fromUtf8(query));
    qsizetype matches = 0;
    for (auto _ : state) {
        const QList<MisaItem> suggestions = model.filteredItems();
        matches = suggestions.size();
        benchmark::DoNotOptimize(suggestions.constData());
    }
    state.counters["suggestions"] = double(matches);
}

} // namespace

// Matches only items near the end: every folded name and code is tested.
BENCHMARK_CAPTURE(BM_InvoiceSuggestions_10000Items, rare_code, "sp0999")->Unit(benchmark::kMicrosecond);
// Typed without accents, matches an eighth of the catalogue: stops after 30.
BENCHMARK_CAPTURE(BM_InvoiceSuggestions_10000Items, common_unaccented, "banh kem dau")->Unit(benchmark::kMicrosecond);
// Nothing matches: the whole catalogue, every read.
BENCHMARK_CAPTURE(BM_InvoiceSuggestions_10000Items, no_match, "phở bò tái")->Unit(benchmark::kMicrosecond);
