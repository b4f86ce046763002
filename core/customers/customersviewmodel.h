#pragma once

#include "customerlabel.h"
#include "customerlistmodel.h"
#include "labelchooser.h"
#include "customerservice.h"
#include "foundation/loadstate.h"

#include <QObject>
#include <QVariant>

#include <memory>
#include <optional>

namespace marovelle {

// The customer register's list: the customers loaded so far for the search text and label filter, the
// workspace's labels, paging 25 at a time, and the small edits shown without a reload (a label change, a new
// name, a created customer). Each operation is a coroutine; the invokables launch them in the model's scope,
// which ends with the model.
//
// Paging guards: a next page never starts while any first-page load runs, and a next page begun before the
// latest reload is dropped when it lands, so page 2 of an old filter never lands after page 1 of a new one.
class CustomersViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(marovelle::CustomerListModel* customers READ customerModel CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY isLoadingMoreChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(int total READ total NOTIFY totalChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    // Undefined for no filter, else the label id or "__none__".
    Q_PROPERTY(QVariant labelFilter READ labelFilterValue WRITE setLabelFilterValue NOTIFY labelFilterChanged)
    // The workspace's labels, as every form that shows labels reads them.
    Q_PROPERTY(marovelle::LabelChooser* labelChooser READ labelChooser CONSTANT)

public:
    static constexpr int pageSize = 25;

    struct NewCustomer {
        QString name;
        std::optional<QString> phone;
        std::optional<QString> email;
        std::optional<QString> notes;
        bool operator==(const NewCustomer&) const = default;
    };

    explicit CustomersViewModel(CustomerService& service, QObject* parent = nullptr);
    ~CustomersViewModel() override;

    CustomerListModel* customerModel() { return &m_customers; }
    const QList<Customer>& customers() const { return m_customers.customers(); }
    const QMap<QString, CustomerLabel>& labels() const { return m_labels.byId(); }
    LabelChooser* labelChooser() { return &m_labels; }
    // The labels by name, case-insensitively in Vietnamese order.
    QList<CustomerLabel> labelList() const { return m_labels.ordered(); }
    bool isLoading() const { return m_load.isBusy(); }
    bool isLoadingMore() const { return m_more.isBusy(); }
    bool hasMore() const { return m_hasMore; }
    int total() const { return m_total; }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    bool hasError() const { return m_load.hasError(); }
    QString search() const { return m_search; }
    void setSearch(const QString& search);
    const std::optional<QString>& labelFilter() const { return m_labelFilter; }
    // A different value (none and "" differ) starts a reload.
    void setLabelFilter(std::optional<QString> filter);
    QVariant labelFilterValue() const;
    void setLabelFilterValue(const QVariant& value);

    QCoro::Task<> reload();
    QCoro::Task<> loadMore();
    QCoro::Task<> loadMoreIfNeeded(QString customerId, int prefetch);
    QCoro::Task<> loadLabelsIfNeeded();
    // Shows the labels at once and saves them; none on success, else the failure's text (the labels shown
    // before come back).
    QCoro::Task<std::optional<QString>> setLabels(QStringList labelIds, QString customerId);

    Q_INVOKABLE void startReload();
    Q_INVOKABLE void startLoadMoreIfNeeded(const QString& customerId, int prefetch = 8);
    Q_INVOKABLE void startLoadLabelsIfNeeded();
    // The outcome comes as labelsSaveFailed.
    Q_INVOKABLE void startSetLabels(const QStringList& labelIds, const QString& customerId);
    void insertCreated(const Customer& customer);
    Q_INVOKABLE void applyName(const QString& name, const QString& customerId);

    static std::optional<NewCustomer> validatedNewCustomer(const QString& name, const QString& phone,
                                                           const QString& email, const QString& notes);

Q_SIGNALS:
    void isLoadingChanged();
    void isLoadingMoreChanged();
    void hasMoreChanged();
    void totalChanged();
    void errorMessageChanged();
    void searchChanged();
    void labelFilterChanged();
    void labelsChanged();
    void labelsSaveFailed(const QString& customerId, const QString& message);

private:
    QList<Customer> filtered(const QList<Customer>& rows) const;
    void setHasMore(bool value);
    void setTotal(int value);

    CustomerService& m_service;
    CustomerListModel m_customers;
    LabelChooser m_labels;
    bool m_hasMore = false;
    int m_total = 0;
    QString m_search;
    std::optional<QString> m_labelFilter;
    int m_page = 1;
    // The latest first-page load: shared with the loads running, which drop an overtaken failure unreported.
    std::shared_ptr<int> m_generation = std::make_shared<int>(0);
    int m_firstPageLoads = 0; // first-page loads running, current or not
    // A load over an empty list shows as busy only while it is the latest.
    std::optional<LoadState::BusyHold> m_reloadBusy;
    LoadState m_more;       // next pages: busy is isLoadingMore; a failure is reported, never shown
    LoadState m_labelSaves; // a failure's text goes to labelsSaveFailed
    LoadState m_load;       // last: its work ends first, while the members it might touch still exist
};

} // namespace marovelle
