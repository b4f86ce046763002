/*
 * Keeps the loaded rows in step with the service while loads and saves overlap. A reload fetches
 * page 1 and replaces the rows, a next page is appended, and both compare a generation number
 * after their await, so an answer from before the latest reload is dropped. Label changes show
 * first and are undone unless the save succeeds. The start methods launch the same coroutines
 * without waiting for them.
 */
#include "customersviewmodel.h"

#include "foundation/normalizedname.h"
#include "foundation/trimming.h"
#include "foundation/worklauncher.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

std::optional<QString> nonEmpty(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

CustomersViewModel::CustomersViewModel(CustomerService& service, QObject* parent)
    : QObject(parent), m_service(service)
{
    connect(&m_load, &LoadState::busyChanged, this, &CustomersViewModel::isLoadingChanged);
    connect(&m_load, &LoadState::errorChanged, this, &CustomersViewModel::errorMessageChanged);
    connect(&m_more, &LoadState::busyChanged, this, &CustomersViewModel::isLoadingMoreChanged);
    connect(&m_labels, &LabelChooser::labelsChanged, this, &CustomersViewModel::labelsChanged);
}

CustomersViewModel::~CustomersViewModel() = default;

// Stores the text and starts no load, unlike setLabelFilter; the rows stay as they are until a
// reload runs.
void CustomersViewModel::setSearch(const QString& search)
{
    if (search == m_search)
        return;
    m_search = search;
    Q_EMIT searchChanged();
}

void CustomersViewModel::setLabelFilter(std::optional<QString> filter)
{
    if (filter == m_labelFilter)
        return;
    m_labelFilter = std::move(filter);
    Q_EMIT labelFilterChanged();
    startReload();
}

QVariant CustomersViewModel::labelFilterValue() const
{
    return m_labelFilter ? QVariant(*m_labelFilter) : QVariant();
}

// An undefined or null value from QML means no filter.
void CustomersViewModel::setLabelFilterValue(const QVariant& value)
{
    setLabelFilter(value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt);
}

// Repeats the label filter on the received rows, because a service that keeps the default overload
// ignores the label and returns customers of every kind. An empty filter string keeps all rows,
// like no filter.
QList<Customer> CustomersViewModel::filtered(const QList<Customer>& rows) const
{
    if (!m_labelFilter || m_labelFilter->isEmpty())
        return rows;
    QList<Customer> kept;
    for (const Customer& row : rows) {
        const bool keep = *m_labelFilter == Customer::noLabelFilter ? row.labelIds.isEmpty()
                                                                     : row.labelIds.contains(*m_labelFilter);
        if (keep)
            kept.append(row);
    }
    return kept;
}

QCoro::Task<> CustomersViewModel::reload()
{
    // Each reload takes the next number: if load 4 is still waiting when load 5 starts, load 4
    // finds 5 here after its await and leaves the rows alone.
    const int generation = ++*m_generation;
    // The new hold comes before the old one goes, so that busy does not flicker between two loads.
    std::optional<LoadState::BusyHold> busy;
    if (m_customers.count() == 0)
        busy.emplace(m_load.holdBusy());
    m_reloadBusy.reset();
    if (busy)
        m_reloadBusy.emplace(std::move(*busy));
    // The latest load lets busy go however it ends, a cancellation included.
    const auto idle = qScopeGuard(whileAlive(this, [this, generation] {
        if (generation == *m_generation)
            m_reloadBusy.reset();
    }));
    CustomerService* service = &m_service;
    // Copied before the first suspension, so edits made while the page is on its way cannot alter
    // this request.
    std::optional<QString> search = m_search;
    std::optional<QString> label = m_labelFilter;
    // The inner optional is empty when an overtaken load failed quietly, the outer one when run
    // itself gives no result; both end the reload without touching the list.
    std::optional<std::optional<Paged<Customer>>> page;
    {
        // A next page waits while any first page is on its way, until it lands or the load ends otherwise.
        ++m_firstPageLoads;
        const auto counted = qScopeGuard(whileAlive(this, [this] { --m_firstPageLoads; }));
        auto reloadCall = m_load.run(
            u"CustomersViewModel.reload"_s,
            [service, search, label, generation,
             latest = m_generation]() -> QCoro::Task<std::optional<Paged<Customer>>> {
                std::optional<Paged<Customer>> fetched;
                auto failureOfCall = failureOf(
                    [&]() -> QCoro::Task<> { fetched = co_await service->customers(search, label, 1, pageSize); });
                const Failure failure = co_await std::move(failureOfCall);
                // A load overtaken by a newer one fails without a word.
                if (failure && generation == *latest)
                    failure.rethrow();
                co_return fetched;
            },
            LoadState::Busy::Quiet);
        page = co_await std::move(reloadCall);
    }
    if (generation != *m_generation || !page || !*page)
        co_return;
    const Paged<Customer>& first = **page;
    m_customers.apply(filtered(first.data));
    setTotal(first.total);
    m_page = 1;
    // Compares the page as received, not the filtered rows: 25 received of 60 means more to fetch,
    // even if the filter kept just 3 of them.
    setHasMore(first.data.size() < first.total);
    m_load.clearError();
    // The first-page count is already down here, so a next page may start during this wait, while
    // a busy hold taken above lasts until the labels are in.
    if (m_labels.isEmpty())
        co_await loadLabelsIfNeeded();
}

QCoro::Task<> CustomersViewModel::loadMore()
{
    if (!m_hasMore || m_more.isBusy() || m_firstPageLoads > 0)
        co_return;
    const int generation = *m_generation;
    CustomerService* service = &m_service;
    std::optional<QString> search = m_search;
    std::optional<QString> label = m_labelFilter;
    // m_page moves on once the page has landed, so after a failure the next attempt asks for the
    // same page again.
    const int next = m_page + 1;
    auto loadMoreCall = m_more.run(u"CustomersViewModel.loadMore"_s, [service, search, label, next] {
        return service->customers(search, label, next, pageSize);
    });
    const std::optional<Paged<Customer>> page = co_await std::move(loadMoreCall);
    if (!page || generation != *m_generation)
        co_return;
    // Rows can shift between two requests: a customer added ahead of the loaded ones pushes the
    // 25th to place 26, so it comes again as the first of page 2. Its id is in this set and it is
    // skipped.
    QSet<QString> listed;
    listed.reserve(m_customers.count());
    for (const Customer& row : m_customers.customers())
        listed.insert(row.id);
    QList<Customer> fresh;
    for (const Customer& row : filtered(page->data)) {
        if (!listed.contains(row.id))
            fresh.append(row);
    }
    m_customers.append(fresh);
    ++m_page;
    setTotal(page->total);
    setHasMore(m_customers.count() < page->total);
}

// With 25 rows and a prefetch of 8, rows 0 to 16 do nothing and row 17 onwards asks for the next
// page. An id not in the list gives -1 and does nothing; a list shorter than the prefetch asks
// from its first row.
QCoro::Task<> CustomersViewModel::loadMoreIfNeeded(QString customerId, int prefetch)
{
    const int row = m_customers.indexOf(customerId);
    if (row < 0 || row < m_customers.count() - prefetch)
        co_return;
    co_await loadMore();
}

QCoro::Task<> CustomersViewModel::loadLabelsIfNeeded()
{
    // An empty answer counts as not loaded, so a workspace without labels is asked again after
    // each landed reload.
    if (!m_labels.isEmpty())
        co_return;
    CustomerService* service = &m_service;
    auto labelsCall = m_load.run(
        u"CustomersViewModel.labels"_s, [service] { return optionally([service] { return service->labels(); }); },
        LoadState::Busy::Quiet);
    // The filter's names: a failure is dropped, the next load asks again.
    const std::optional<std::optional<QList<CustomerLabel>>> labels = co_await std::move(labelsCall);
    if (labels && *labels)
        m_labels.setLabels(**labels);
}

QCoro::Task<std::optional<QString>> CustomersViewModel::setLabels(QStringList labelIds, QString customerId)
{
    // Stays empty for a customer that is not in the list; the save still goes out, with no row to
    // put back.
    std::optional<QStringList> previous;
    if (const int row = m_customers.indexOf(customerId); row >= 0) {
        Customer changed = m_customers.customers().at(row);
        previous = changed.labelIds;
        changed.labelIds = labelIds;
        m_customers.update(row, changed);
    }
    // Unless the service took them, the row's labels go back: after a failure and after a cancellation alike.
    auto putBack = qScopeGuard(whileAlive(this, [this, previous, customerId] {
        if (!previous)
            return;
        // Looked up again, since a reload or a created customer may have moved or removed the row
        // during the save. Just the labels are restored on the row as it is now, so a rename made
        // meanwhile survives.
        if (const int row = m_customers.indexOf(customerId); row >= 0) {
            Customer restored = m_customers.customers().at(row);
            restored.labelIds = *previous;
            m_customers.update(row, restored);
        }
    }));
    CustomerService* service = &m_service;
    auto setLabelsCall = m_labelSaves.run(
        u"CustomersViewModel.setLabels"_s,
        [service, customerId, labelIds] { return service->setCustomerLabels(customerId, labelIds); },
        LoadState::Busy::Quiet);
    const bool saved = co_await std::move(setLabelsCall);
    if (saved) {
        putBack.dismiss();
        co_return std::nullopt;
    }
    // Copied before clearError, which would otherwise take the text away before it is returned.
    const std::optional<QString> failure = m_labelSaves.error();
    m_labelSaves.clearError();
    co_return failure;
}

void CustomersViewModel::startReload()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await reload(); });
}

void CustomersViewModel::startLoadMoreIfNeeded(const QString& customerId, int prefetch)
{
    m_load.launch([this, customerId, prefetch]() -> QCoro::Task<> { co_await loadMoreIfNeeded(customerId, prefetch); });
}

void CustomersViewModel::startLoadLabelsIfNeeded()
{
    m_load.launch([this]() -> QCoro::Task<> { co_await loadLabelsIfNeeded(); });
}

void CustomersViewModel::startSetLabels(const QStringList& labelIds, const QString& customerId)
{
    // Captures copies, because the caller's references may be gone by the time the coroutine
    // resumes.
    m_load.launch([this, labelIds, customerId]() -> QCoro::Task<> {
        const std::optional<QString> failure = co_await setLabels(labelIds, customerId);
        if (failure)
            Q_EMIT labelsSaveFailed(customerId, *failure);
    });
}

// Adds nothing when a reload has already brought the customer in. The label filter is not applied,
// so a new customer shows under any filter.
void CustomersViewModel::insertCreated(const Customer& customer)
{
    if (m_customers.indexOf(customer.id) >= 0)
        return;
    m_customers.prepend(customer);
}

// Changes the shown row alone and sends nothing to the service; a customer not in the list is
// ignored.
void CustomersViewModel::applyName(const QString& name, const QString& customerId)
{
    const int row = m_customers.indexOf(customerId);
    if (row < 0)
        return;
    Customer renamed = m_customers.customers().at(row);
    renamed.name = name;
    m_customers.update(row, renamed);
}

// Gives nothing when the name normalises to none or a typed email fails the pattern; blank
// optional fields become none instead of empty strings.
std::optional<CustomersViewModel::NewCustomer> CustomersViewModel::validatedNewCustomer(const QString& name,
                                                                                        const QString& phone,
                                                                                        const QString& email,
                                                                                        const QString& notes)
{
    const std::optional<QString> cleanName = Customer::normalizedName(name);
    if (!cleanName)
        return std::nullopt;
    const QString typedEmail = trimSpacesAndTabs(email);
    static const QRegularExpression pattern(u"^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"_s,
                                            QRegularExpression::UseUnicodePropertiesOption);
    if (!typedEmail.isEmpty() && !pattern.match(typedEmail).hasMatch())
        return std::nullopt;
    return NewCustomer{*cleanName, nonEmpty(phone.trimmed()), nonEmpty(typedEmail.trimmed()),
                       nonEmpty(notes.trimmed())};
}

// Signals on a real change alone, so bindings are not run again for each page that lands.
void CustomersViewModel::setHasMore(bool value)
{
    if (value == m_hasMore)
        return;
    m_hasMore = value;
    Q_EMIT hasMoreChanged();
}

void CustomersViewModel::setTotal(int value)
{
    if (value == m_total)
        return;
    m_total = value;
    Q_EMIT totalChanged();
}

} // namespace marovelle
