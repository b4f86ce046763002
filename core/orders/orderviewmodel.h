#pragma once

#include "cartlistmodel.h"
#include "orderservice.h"
#include "orderstatuscatalog.h"

#include "foundation/loadstate.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace marovelle {

class OrderCart;
class OrderCustomerChooser;
class OrderOptionsForm;
class OrderProductSearch;
class OrderSubmitState;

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
// (orderviewmodelsubmit.cpp). The screen binds to five faces of the form, one per section (product search,
// cart, customer chooser, options, submission), and calls the form's invokables.
class OrderViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(marovelle::OrderProductSearch* products READ products CONSTANT)
    Q_PROPERTY(marovelle::OrderCart* cart READ cart CONSTANT)
    Q_PROPERTY(marovelle::OrderCustomerChooser* customer READ customer CONSTANT)
    Q_PROPERTY(marovelle::OrderOptionsForm* options READ options CONSTANT)
    Q_PROPERTY(marovelle::OrderSubmitState* submission READ submission CONSTANT)
    Q_PROPERTY(bool isDrafting READ isDrafting NOTIFY isDraftingChanged)
    Q_PROPERTY(bool isEditing READ isEditing CONSTANT)
    Q_PROPERTY(bool isLoadingOrder READ isLoadingOrder NOTIFY isLoadingOrderChanged)
    Q_PROPERTY(bool hasEditing READ hasEditing NOTIFY editingChanged)
    Q_PROPERTY(QString editBlocked READ editBlockedText NOTIFY editBlockedChanged)

public:
    enum class CustomerMode { Search, New };
    Q_ENUM(CustomerMode)

    static constexpr int resultLimit = 30;
    static constexpr int maxQuantity = 999;

    struct Origin {
        std::optional<QString> conversationId;
        std::optional<QString> customerId;
        std::optional<QString> customerName;
        std::optional<QString> customerPhone;
        std::optional<QString> editingOrderId;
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
    CartListModel* cartLines() { return &m_cart; }
    const QList<CartLine>& lines() const { return m_cart.lines(); }
    double discount() const { return m_discount; }
    void setDiscount(double discount);
    const QString& note() const { return m_note; }
    void setNote(const QString& note);
    std::optional<Product> productFor(const CartLine& line) const;

    QCoro::Task<> runSearch();
    void add(const Product& product, int quantity, const QList<Topping>& toppings);
    void changeToppings(const QString& lineId, const QList<Topping>& toppings);
    void setQuantity(const QString& lineId, int quantity);
    void remove(const QString& lineId);
    // The delete gesture's rows, in any order: every position becomes its line's key before any line goes,
    // so that one removal cannot shift the others. Positions outside the cart are ignored.
    void removePositions(const QList<int>& positions);
    double subtotal() const;
    double total() const;
    // What is wrong with the discount, said beside its field; it holds the submit back, so that a typo never
    // leaves as an order without its discount or at 0 đ: text that reads as no number, a negative amount, an
    // amount above what the lines come to.
    std::optional<QString> discountProblem() const;
    QString discountProblemText() const { return discountProblem().value_or(QString()); }
    bool discountReadable() const { return !m_discountUnreadable; }

    // Draft and edit.
    bool isDrafting() const { return m_drafting.isBusy(); }
    bool isEditing() const { return m_origin.editingOrderId.has_value(); }
    bool isLoadingOrder() const { return m_loadingOrder.isBusy(); }
    const std::optional<OrderDetail>& editing() const { return m_editing; }
    bool hasEditing() const { return m_editing.has_value(); }
    const std::optional<QString>& editBlocked() const { return m_loadingOrder.error(); }
    QString editBlockedText() const { return m_loadingOrder.errorText(); }
    QCoro::Task<> applyAIDraft(QString messageId);
    QCoro::Task<> loadForEdit();

    // Order type and options.
    const std::optional<OrderType>& orderType() const { return m_orderType; }
    void setOrderType(std::optional<OrderType> type);
    QString orderTypeRaw() const { return m_orderType ? orderType::rawValue(*m_orderType) : QString(); }
    void setOrderTypeRaw(const QString& raw) { setOrderType(orderType::fromRaw(raw)); }
    const QList<OrderOptionDef>& optionDefs() const { return m_optionDefs; }
    const QMap<QString, OptionValue>& optionInputs() const { return m_optionInputs; }
    QList<OrderOptionDef> visibleOptions() const;
    // The options the screen shows, as last rebuilt.
    const QList<OrderOptionDef>& shownOptions() const { return m_shownOptions; }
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
    Q_INVOKABLE void startAIDraft(const QString& messageId);
    Q_INVOKABLE void startSubmit();
    Q_INVOKABLE void setQuantityOf(const QString& lineId, int quantity) { setQuantity(lineId, quantity); }
    Q_INVOKABLE void removeLine(const QString& lineId) { remove(lineId); }
    Q_INVOKABLE void removeRows(const QList<int>& positions) { removePositions(positions); }

    // The sections' faces.
    OrderProductSearch* products() const { return m_products; }
    OrderCart* cart() const { return m_cartState; }
    OrderCustomerChooser* customer() const { return m_customer; }
    OrderOptionsForm* options() const { return m_options; }
    OrderSubmitState* submission() const { return m_submission; }

    // The screen's side (orderviewmodelscreen.cpp). Products and toppings go by id: the product must be one
    // the model remembers (a search or an add), and the toppings are taken from its list, in its order.
    QString discountText() const;
    // "Tổng tiền " and the saved total, then, for an order of a conversation whose message went out, the
    // sent note; nothing follows while the message is still on its way.
    QString resultText() const;
    // The detail line of a picker row: code, unit and the number of toppings, those present joined by " · ".
    static QString productDetail(const Product& product);
    // {id, name, price, toppings: [{id, name, price}]} of a remembered product, {} for another.
    Q_INVOKABLE QVariantMap productInfo(const QString& productId) const;
    // The cart row's topping button: the line's product is remembered and offers toppings.
    Q_INVOKABLE bool offersToppings(const QString& productId) const;
    Q_INVOKABLE bool addProduct(const QString& productId, const QStringList& toppingIds);
    Q_INVOKABLE void changeLineToppings(const QString& lineId, const QStringList& toppingIds);
    Q_INVOKABLE void selectCustomerAt(int row);
    Q_INVOKABLE void setOptionText(const QString& key, const QString& text);
    Q_INVOKABLE void setOptionFlag(const QString& key, bool flag);
    // A date option as "yyyy-MM-dd", a date-and-time one as "yyyy-MM-dd'T'HH:mm", local time.
    Q_INVOKABLE void setOptionDate(const QString& key, const QDateTime& moment, bool withTime);
    Q_INVOKABLE void clearOption(const QString& key);
    // The discount as typed, read with the user's locale; text that is no finite number changes nothing
    // but the discount's problem, and an empty field is no discount.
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
    bool m_discountUnreadable = false; // the field's text was last typed as no number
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
    // Children of the form, made once.
    OrderProductSearch* m_products;
    OrderCart* m_cartState;
    OrderCustomerChooser* m_customer;
    OrderOptionsForm* m_options;
    OrderSubmitState* m_submission;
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
