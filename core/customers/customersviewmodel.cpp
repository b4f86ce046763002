#include "customersviewmodel.h"

#include "foundation/errorreporting.h"
#include "foundation/normalizedname.h"
#include "foundation/trimming.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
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
}

CustomersViewModel::~CustomersViewModel() = default;

QList<CustomerLabel> CustomersViewModel::labelList() const
{
    QCollator collator{QLocale(QLocale::Vietnamese, QLocale::Vietnam)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QList<CustomerLabel> list = m_labels.values();
    std::stable_sort(list.begin(), list.end(), [&](const CustomerLabel& a, const CustomerLabel& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return list;
}

QVariantMap CustomersViewModel::labelMap() const
{
    QVariantMap map;
    for (const CustomerLabel& label : m_labels)
        map.insert(label.id, label.entry());
    return map;
}

QVariantList CustomersViewModel::labelEntries() const
{
    QVariantList list;
    for (const CustomerLabel& label : labelList())
        list.append(label.entry());
    return list;
}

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

void CustomersViewModel::setLabelFilterValue(const QVariant& value)
{
    setLabelFilter(value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt);
}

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
    const int generation = ++m_generation;
    setIsLoading(m_customers.count() == 0);
    ++m_firstPageLoads;
    std::optional<QString> search = m_search;
    std::optional<QString> label = m_labelFilter;
    std::optional<Paged<Customer>> page;
    try {
        page = co_await m_service.customers(std::move(search), std::move(label), 1, pageSize);
    } catch (const CancelledError&) {
        throw; // the model is gone: touch nothing
    } catch (const std::exception& e) {
        --m_firstPageLoads;
        if (generation == m_generation) {
            ErrorReporting::report(e, u"CustomersViewModel.reload"_s);
            setErrorMessage(describeException(e));
            setIsLoading(false);
        }
        co_return;
    }
    --m_firstPageLoads;
    if (generation != m_generation)
        co_return;
    m_customers.apply(filtered(page->data));
    setTotal(page->total);
    m_page = 1;
    setHasMore(page->data.size() < page->total);
    setErrorMessage(std::nullopt);
    if (m_labels.isEmpty())
        co_await loadLabelsIfNeeded();
    if (generation == m_generation)
        setIsLoading(false);
}

QCoro::Task<> CustomersViewModel::loadMore()
{
    if (!m_hasMore || m_isLoadingMore || m_firstPageLoads > 0)
        co_return;
    setIsLoadingMore(true);
    const int generation = m_generation;
    std::optional<QString> search = m_search;
    std::optional<QString> label = m_labelFilter;
    try {
        const Paged<Customer> page =
            co_await m_service.customers(std::move(search), std::move(label), m_page + 1, pageSize);
        if (generation == m_generation) {
            QSet<QString> listed;
            listed.reserve(m_customers.count());
            for (const Customer& row : m_customers.customers())
                listed.insert(row.id);
            QList<Customer> fresh;
            for (const Customer& row : filtered(page.data)) {
                if (!listed.contains(row.id))
                    fresh.append(row);
            }
            m_customers.append(fresh);
            ++m_page;
            setTotal(page.total);
            setHasMore(m_customers.count() < page.total);
        }
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
    }
    setIsLoadingMore(false);
}

QCoro::Task<> CustomersViewModel::loadMoreIfNeeded(QString customerId, int prefetch)
{
    const int row = m_customers.indexOf(customerId);
    if (row < 0 || row < m_customers.count() - prefetch)
        co_return;
    co_await loadMore();
}

QCoro::Task<> CustomersViewModel::loadLabelsIfNeeded()
{
    if (!m_labels.isEmpty())
        co_return;
    try {
        storeLabels(co_await m_service.labels());
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception&) {
    }
}

QCoro::Task<std::optional<QString>> CustomersViewModel::setLabels(QStringList labelIds, QString customerId)
{
    std::optional<QStringList> previous;
    if (const int row = m_customers.indexOf(customerId); row >= 0) {
        Customer changed = m_customers.customers().at(row);
        previous = changed.labelIds;
        changed.labelIds = labelIds;
        m_customers.update(row, changed);
    }
    try {
        co_await m_service.setCustomerLabels(customerId, std::move(labelIds));
        co_return std::nullopt;
    } catch (const CancelledError&) {
        throw; // the model is gone: nothing left to roll back
    } catch (const std::exception& e) {
        if (previous) {
            if (const int row = m_customers.indexOf(customerId); row >= 0) {
                Customer restored = m_customers.customers().at(row);
                restored.labelIds = *previous;
                m_customers.update(row, restored);
            }
        }
        co_return describeException(e);
    }
}

void CustomersViewModel::startReload()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await reload(); });
}

void CustomersViewModel::startLoadMoreIfNeeded(const QString& customerId, int prefetch)
{
    m_scope.launch([this, customerId, prefetch]() -> QCoro::Task<> { co_await loadMoreIfNeeded(customerId, prefetch); });
}

void CustomersViewModel::startLoadLabelsIfNeeded()
{
    m_scope.launch([this]() -> QCoro::Task<> { co_await loadLabelsIfNeeded(); });
}

void CustomersViewModel::startSetLabels(const QStringList& labelIds, const QString& customerId)
{
    m_scope.launch([this, labelIds, customerId]() -> QCoro::Task<> {
        const std::optional<QString> failure = co_await setLabels(labelIds, customerId);
        if (failure)
            Q_EMIT labelsSaveFailed(customerId, *failure);
    });
}

void CustomersViewModel::insertCreated(const Customer& customer)
{
    if (m_customers.indexOf(customer.id) >= 0)
        return;
    m_customers.prepend(customer);
}

void CustomersViewModel::applyName(const QString& name, const QString& customerId)
{
    const int row = m_customers.indexOf(customerId);
    if (row < 0)
        return;
    Customer renamed = m_customers.customers().at(row);
    renamed.name = name;
    m_customers.update(row, renamed);
}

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

void CustomersViewModel::storeLabels(const QList<CustomerLabel>& labels)
{
    QMap<QString, CustomerLabel> byId;
    for (const CustomerLabel& label : labels) {
        if (!byId.contains(label.id))
            byId.insert(label.id, label);
    }
    if (byId == m_labels)
        return;
    m_labels = std::move(byId);
    Q_EMIT labelsChanged();
}

void CustomersViewModel::setIsLoading(bool value)
{
    if (value == m_isLoading)
        return;
    m_isLoading = value;
    Q_EMIT isLoadingChanged();
}

void CustomersViewModel::setIsLoadingMore(bool value)
{
    if (value == m_isLoadingMore)
        return;
    m_isLoadingMore = value;
    Q_EMIT isLoadingMoreChanged();
}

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

void CustomersViewModel::setErrorMessage(std::optional<QString> value)
{
    if (value == m_errorMessage)
        return;
    m_errorMessage = std::move(value);
    Q_EMIT errorMessageChanged();
}

} // namespace marovelle
