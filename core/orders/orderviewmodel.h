#pragma once

#include "cartlistmodel.h"
#include "orderservice.h"
#include "orderstatuscatalog.h"

#include "foundation/loadstate.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace marovelle {

// The order form: product search and cart, the AI draft, an order loaded for editing, order type and
// options, the customer, and the submit with the service's message to the customer. Opened from a
// conversation (its id, linked customer, name and phone, perhaps an order to edit) or from the orders
// screen (none of them). Each operation is a coroutine (tests await it); the invokables launch it in the
// model's scope, which ends with the model, and work cancelled that way touches nothing. Every failure is
// reported once and shown: in errorMessage, or in editBlocked for the load of an order to edit.
//
// The derived values (subtotal, total, visible and missing options, the new customer's problem,
// canSubmit) are computed on each read and announced by derivedChanged whenever one of their inputs changes.
// The files are split by job: this header's state and derived values (orderviewmodel.cpp), search and cart
// (orderviewmodelcart.cpp), AI draft and edit load (orderviewmodeldraft.cpp), options, customer and submit
// (orderviewmodelsubmit.cpp).
class OrderViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(marovelle::CartListModel* cart READ cart CONSTANT)
    Q_PROPERTY(double discount READ discount WRITE setDiscount NOTIFY discountChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(bool isDrafting READ isDrafting NOTIFY isDraftingChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY isSubmittingChanged)
    Q_PROPERTY(bool hasCreated READ hasCreated NOTIFY createdChanged)
    Q_PROPERTY(QString createdOrderNumber READ createdOrderNumber NOTIFY createdChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool isEditing READ isEditing CONSTANT)
    Q_PROPERTY(bool isLoadingOrder READ isLoadingOrder NOTIFY isLoadingOrderChanged)
    Q_PROPERTY(bool hasEditing READ hasEditing NOTIFY editingChanged)
    Q_PROPERTY(QString editBlocked READ editBlockedText NOTIFY editBlockedChanged)
    Q_PROPERTY(QString messageWarning READ messageWarningText NOTIFY messageWarningChanged)
    Q_PROPERTY(QString orderType READ orderTypeRaw WRITE setOrderTypeRaw NOTIFY orderTypeChanged)
    Q_PROPERTY(CustomerMode customerMode READ customerMode WRITE setCustomerMode NOTIFY customerModeChanged)
    Q_PROPERTY(QString customerQuery READ customerQuery WRITE setCustomerQuery NOTIFY customerQueryChanged)
    Q_PROPERTY(bool isSearchingCustomers READ isSearchingCustomers NOTIFY isSearchingCustomersChanged)
    Q_PROPERTY(QString newName READ newName WRITE setNewName NOTIFY newCustomerChanged)
    Q_PROPERTY(QString newPhone READ newPhone WRITE setNewPhone NOTIFY newCustomerChanged)
    Q_PROPERTY(QString newEmail READ newEmail WRITE setNewEmail NOTIFY newCustomerChanged)
    Q_PROPERTY(bool picksCustomer READ picksCustomer CONSTANT)
    Q_PROPERTY(bool messagesCustomer READ messagesCustomer NOTIFY editingChanged)
    Q_PROPERTY(double subtotal READ subtotal NOTIFY derivedChanged)
    Q_PROPERTY(double total READ total NOTIFY derivedChanged)
    Q_PROPERTY(QStringList missingRequiredOptions READ missingRequiredOptions NOTIFY derivedChanged)
    Q_PROPERTY(QString newCustomerProblem READ newCustomerProblemText NOTIFY derivedChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY derivedChanged)
    // What the order form and its pickers show (orderviewmodelscreen.cpp): records as plain maps.
    Q_PROPERTY(QVariantList results READ resultEntries NOTIFY resultsChanged)
    Q_PROPERTY(QVariantList customerResults READ customerResultEntries NOTIFY customerResultsChanged)
    Q_PROPERTY(QVariantMap selectedCustomer READ selectedCustomerEntry NOTIFY selectedCustomerChanged)
    Q_PROPERTY(bool hasSelectedCustomer READ hasSelectedCustomer NOTIFY selectedCustomerChanged)
    Q_PROPERTY(QVariantList visibleOptions READ visibleOptionEntries NOTIFY visibleOptionsChanged)
    Q_PROPERTY(QVariantMap optionValues READ optionValueEntries NOTIFY optionsChanged)
    Q_PROPERTY(QString discountText READ discountText NOTIFY discountChanged)
    Q_PROPERTY(QString resultText READ resultText NOTIFY resultTextChanged)

public:
    enum class CustomerMode { Search, New };
    Q_ENUM(CustomerMode)

    static constexpr int resultLimit = 30;
    static constexpr int maxQuantity = 999;

    struct Origin {
        std::optional<QString> conversationID;
        std::optional<QString> customerID;
        std::optional<QString> customerName;
        std::optional<QString> customerPhone;
        std::optional<QString> editingOrderID;
    };

    // `catalog` tells whether a loaded order may still be edited; both must outlive the model.
    OrderViewModel(OrderService& service, const OrderStatusCatalog& catalog, Origin origin = {},
                   QObject* parent = nullptr);
    ~OrderViewModel() override;

    // Product search and cart.
    const QString& search() const { return m_search; }
    void setSearch(const QString& search);
    const QList<Product>& results() const { return m_results; }
    bool isSearching() const { return m_searching.isBusy(); }
    CartListModel* cart() { return &m_cart; }
    const QList<CartLine>& lines() const { return m_cart.lines(); }
    double discount() const { return m_discount; }
    void setDiscount(double discount);
    const QString& note() const { return m_note; }
    void setNote(const QString& note);
    std::optional<Product> productFor(const CartLine& line) const;

    QCoro::Task<> runSearch();
    void add(const Product& product, int quantity, const QList<Topping>& toppings);
    void changeToppings(const QString& lineID, const QList<Topping>& toppings);
    void setQuantity(const QString& lineID, int quantity);
    void remove(const QString& lineID);
    // The delete gesture's rows, in any order: every position becomes its line's key before any line goes,
    // so that one removal cannot shift the others. Positions outside the cart are ignored.
    void removePositions(const QList<int>& positions);
    double subtotal() const;
    double total() const;

    // Draft and edit.
    bool isDrafting() const { return m_drafting.isBusy(); }
    bool isEditing() const { return m_origin.editingOrderID.has_value(); }
    bool isLoadingOrder() const { return m_loadingOrder.isBusy(); }
    const std::optional<OrderDetail>& editing() const { return m_editing; }
    bool hasEditing() const { return m_editing.has_value(); }
    const std::optional<QString>& editBlocked() const { return m_loadingOrder.error(); }
    QString editBlockedText() const { return m_loadingOrder.errorText(); }
    QCoro::Task<> applyAIDraft(QString messageID);
    QCoro::Task<> loadForEdit();

    // Order type and options.
    const std::optional<OrderType>& orderType() const { return m_orderType; }
    void setOrderType(std::optional<OrderType> type);
    QString orderTypeRaw() const { return m_orderType ? orderType::rawValue(*m_orderType) : QString(); }
    void setOrderTypeRaw(const QString& raw) { setOrderType(orderType::fromRaw(raw)); }
    const QList<OrderOptionDef>& optionDefs() const { return m_optionDefs; }
    const QMap<QString, OptionValue>& optionInputs() const { return m_optionInputs; }
    QList<OrderOptionDef> visibleOptions() const;
    QStringList missingRequiredOptions() const;
    void setOption(const QString& key, std::optional<OptionValue> value);
    QCoro::Task<> loadOptionDefs();

    // Customer.
    CustomerMode customerMode() const { return m_customerMode; }
    void setCustomerMode(CustomerMode mode);
    const QString& customerQuery() const { return m_customerQuery; }
    void setCustomerQuery(const QString& query);
    const QList<OrderCustomer>& customerResults() const { return m_customerResults; }
    bool isSearchingCustomers() const { return m_searchingCustomers.isBusy(); }
    const std::optional<OrderCustomer>& selectedCustomer() const { return m_selectedCustomer; }
    const QString& newName() const { return m_newName; }
    const QString& newPhone() const { return m_newPhone; }
    const QString& newEmail() const { return m_newEmail; }
    void setNewName(const QString& name);
    void setNewPhone(const QString& phone);
    void setNewEmail(const QString& email);
    bool picksCustomer() const;
    bool messagesCustomer() const;
    std::optional<QString> newCustomerProblem() const;
    QString newCustomerProblemText() const { return newCustomerProblem().value_or(QString()); }
    QCoro::Task<> runCustomerSearch();
    void selectCustomer(const OrderCustomer& customer);
    Q_INVOKABLE void clearCustomer();

    // Submit.
    bool isSubmitting() const { return m_submitting.isBusy(); }
    const std::optional<CreatedOrder>& created() const { return m_created; }
    bool hasCreated() const { return m_created.has_value(); }
    QString createdOrderNumber() const { return m_created ? m_created->orderNumber : QString(); }
    const std::optional<QString>& errorMessage() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    const std::optional<QString>& messageWarning() const { return m_messageWarning; }
    QString messageWarningText() const { return m_messageWarning.value_or(QString()); }
    bool canSubmit() const;
    QCoro::Task<> submit();

    Q_INVOKABLE void startSearch();
    Q_INVOKABLE void startCustomerSearch();
    Q_INVOKABLE void startLoadOptionDefs();
    Q_INVOKABLE void startLoadForEdit();
    Q_INVOKABLE void startAIDraft(const QString& messageID);
    Q_INVOKABLE void startSubmit();
    Q_INVOKABLE void setQuantityOf(const QString& lineID, int quantity) { setQuantity(lineID, quantity); }
    Q_INVOKABLE void removeLine(const QString& lineID) { remove(lineID); }
    Q_INVOKABLE void removeRows(const QList<int>& positions) { removePositions(positions); }

    // The screen's side (orderviewmodelscreen.cpp). Products and toppings go by id: the product must be one
    // the model remembers (a search or an add), and the toppings are taken from its list, in its order.
    QVariantList resultEntries() const;
    QVariantList customerResultEntries() const;
    QVariantMap selectedCustomerEntry() const;
    bool hasSelectedCustomer() const { return m_selectedCustomer.has_value(); }
    QVariantList visibleOptionEntries() const;
    QVariantMap optionValueEntries() const;
    QString discountText() const;
    // "Tổng tiền " and the saved total, then, for an order of a conversation whose message went out, the
    // sent note; nothing follows while the message is still on its way.
    QString resultText() const;
    // The detail line of a picker row: code, unit and the number of toppings, those present joined by " · ".
    static QString productDetail(const Product& product);
    // {id, name, price, toppings: [{id, name, price}]} of a remembered product, {} for another.
    Q_INVOKABLE QVariantMap productInfo(const QString& productID) const;
    // The cart row's topping button: the line's product is remembered and offers toppings.
    Q_INVOKABLE bool offersToppings(const QString& productID) const;
    Q_INVOKABLE bool addProduct(const QString& productID, const QStringList& toppingIDs);
    Q_INVOKABLE void changeLineToppings(const QString& lineID, const QStringList& toppingIDs);
    Q_INVOKABLE void selectCustomerAt(int row);
    Q_INVOKABLE void setOptionText(const QString& key, const QString& text);
    Q_INVOKABLE void setOptionFlag(const QString& key, bool flag);
    // A date option as "yyyy-MM-dd", a date-and-time one as "yyyy-MM-dd'T'HH:mm", local time.
    Q_INVOKABLE void setOptionDate(const QString& key, const QDateTime& moment, bool withTime);
    Q_INVOKABLE void clearOption(const QString& key);
    // The discount as typed, read with the user's locale; text that is no finite number changes nothing,
    // and an empty field is no discount.
    Q_INVOKABLE void setDiscountText(const QString& text);
    Q_INVOKABLE static QString money(double amount);

Q_SIGNALS:
    void searchChanged();
    void resultsChanged();
    void isSearchingChanged();
    void discountChanged();
    void noteChanged();
    void isDraftingChanged();
    void isSubmittingChanged();
    void createdChanged();
    void errorMessageChanged();
    void isLoadingOrderChanged();
    void editBlockedChanged();
    void editingChanged();
    void messageWarningChanged();
    void orderTypeChanged();
    void optionsChanged(); // definitions or entered values
    void customerModeChanged();
    void customerQueryChanged();
    void customerResultsChanged();
    void isSearchingCustomersChanged();
    void selectedCustomerChanged();
    void newCustomerChanged();
    void derivedChanged();
    void visibleOptionsChanged();
    void resultTextChanged();

private:
    void setResults(QList<Product> results);
    void setCreated(std::optional<CreatedOrder> created);
    void setEditing(std::optional<OrderDetail> order);
    void setMessageWarning(std::optional<QString> warning);
    void setOptionDefs(QList<OrderOptionDef> defs);
    void setOptionInputs(QMap<QString, OptionValue> inputs);
    void setCustomerResults(QList<OrderCustomer> results);
    void setSelectedCustomer(std::optional<OrderCustomer> customer);
    void cartChanged() { Q_EMIT derivedChanged(); }
    void refreshVisibleOptions();
    bool usable(const QString& key) const;
    bool newCustomerTyped() const;
    std::optional<CreateOrderRequest::NewCustomer> pendingNewCustomer() const;
    CreateOrderRequest buildRequest() const;
    // op()'s value; its failure counts only while the search it answers is still the latest.
    template <typename T>
    static QCoro::Task<std::optional<T>> unlessOvertaken(std::function<QCoro::Task<T>()> op, int generation,
                                                         std::shared_ptr<int> latest);

    OrderService& m_service;
    const OrderStatusCatalog& m_catalog;
    const Origin m_origin;

    QString m_search;
    QList<Product> m_results;
    CartListModel m_cart;
    double m_discount = 0;
    QString m_note;
    std::optional<CreatedOrder> m_created;
    std::optional<OrderDetail> m_editing;
    std::optional<QString> m_messageWarning;
    std::optional<OrderType> m_orderType;
    QMap<QString, OptionValue> m_optionInputs;
    QList<OrderOptionDef> m_optionDefs;
    CustomerMode m_customerMode = CustomerMode::Search;
    QString m_customerQuery;
    QList<OrderCustomer> m_customerResults;
    std::optional<OrderCustomer> m_selectedCustomer;
    QString m_newName;
    QString m_newPhone;
    QString m_newEmail;
    // The latest searches: shared with the searches running, which drop an overtaken failure unreported.
    std::shared_ptr<int> m_customerGeneration = std::make_shared<int>(0);
    std::shared_ptr<int> m_searchGeneration = std::make_shared<int>(0);
    QHash<QString, Product> m_known;
    QList<OrderOptionDef> m_shownOptions;
    // A search shows as busy only while it is the latest.
    std::optional<LoadState::BusyHold> m_searchBusy;
    std::optional<LoadState::BusyHold> m_customerSearchBusy;
    // Busy flags of their own, one per operation; every failure but the edit load's and the customer search's
    // shows in m_load.
    LoadState m_searching;
    LoadState m_searchingCustomers;
    LoadState m_drafting;
    LoadState m_submitting;
    LoadState m_loadingOrder; // its error is editBlocked: a refusal or a failed load, both keep the form shut
    LoadState m_load; // last: its work ends first, while the members it touches still exist
};

template <typename T>
QCoro::Task<std::optional<T>> OrderViewModel::unlessOvertaken(std::function<QCoro::Task<T>()> op, int generation,
                                                              std::shared_ptr<int> latest)
{
    std::optional<T> reply;
    auto failureOfCall = failureOf([&]() -> QCoro::Task<> { reply = co_await op(); });
    const Failure failure = co_await std::move(failureOfCall);
    if (failure && generation == *latest)
        failure.rethrow();
    co_return reply;
}

} // namespace marovelle
