// Appending the next 25 customers to a list of 10,000 already shown: the merge drops ids already listed and
// inserts the rest in one step, so the list view sees one insertion and never a reset.

#include "customers/customersviewmodel.h"

#include <benchmark/benchmark.h>

using namespace marovelle;

namespace {

// Answers at once: page 1 holds `shown` customers, every later page the next 25.
class InstantCustomers final : public CustomerService {
public:
    explicit InstantCustomers(int shown) : m_shown(shown) {}

    // Ignores the search and the page size asked for: the page number alone decides the rows. With
    // 10,000 shown, page 1 is cus-0 to cus-9999, page 2 starts at 10000 + 0 * 25 and ends at
    // cus-10024, and page 3 starts at cus-10025, so no id appears on two pages.
    QCoro::Task<Paged<Customer>> customers(std::optional<QString>, int page, int) override
    {
        Paged<Customer> reply;
        const int first = page == 1 ? 0 : m_shown + (page - 2) * 25;
        const int count = page == 1 ? m_shown : 25;
        reply.data.reserve(count);
        for (int i = first; i < first + count; ++i) {
            Customer customer;
            customer.id = QStringLiteral("cus-%1").arg(i);
            customer.name = QStringLiteral("Khách %1").arg(i);
            // Pads the number to eight digits, so 42 becomes 0900000042.
            customer.phone = QStringLiteral("09%1").arg(i, 8, 10, QLatin1Char('0'));
            reply.data.append(std::move(customer));
        }
        // Twice the first page, 20,000 here, so the total still exceeds the 10,025 customers held
        // after the append.
        reply.total = m_shown * 2;
        co_return reply;
    }
    QCoro::Task<CustomerDetail> customer(QString) override { co_return CustomerDetail(); }
    QCoro::Task<QList<CustomerLabel>> labels() override { co_return QList<CustomerLabel>{{QStringLiteral("l"), QStringLiteral("VIP"), {}}}; }

private:
    int m_shown;
};

void BM_CustomerList_Append25To10000(benchmark::State& state)
{
    int inserted = 0;
    int resets = 0;
    int changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Made anew in each pass, since an append leaves 10,025 rows and the next pass must start
        // from 10,000 again.
        InstantCustomers service(10000);
        CustomersViewModel model(service);
        { auto loaded = model.reload(); }
        if (model.customers().size() != 10000)
            state.SkipWithError("the first page did not land");
        CustomerListModel* list = model.customerModel();
        // Connected only after the first page has landed, so its signals stay out of the counts.
        // These count signals, not rows: 25 customers inserted in one step add 1.
        QObject::connect(list, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
        QObject::connect(list, &QAbstractItemModel::modelReset, [&] { ++resets; });
        QObject::connect(list, &QAbstractItemModel::dataChanged, [&] { ++changed; });
        state.ResumeTiming();

        { auto appended = model.loadMore(); }

        state.PauseTiming();
        // 10,000 + 25: a customer lost or listed twice would give another size.
        if (model.customers().size() != 10025)
            state.SkipWithError("the next page did not land");
        state.ResumeTiming();
    }
    const double runs = double(state.iterations());
    state.counters["rowsInserted_per_append"] = inserted / runs;
    state.counters["modelReset_per_append"] = resets / runs;
    state.counters["dataChanged_per_append"] = changed / runs;
}

} // namespace

BENCHMARK(BM_CustomerList_Append25To10000)->Unit(benchmark::kMicrosecond);
