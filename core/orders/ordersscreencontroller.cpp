/*
 * Drives the orders screen: it joins the session, the status catalog and the list's view model,
 * and offers filters, sort and extra row fields in a form the screen can bind to. Setting the
 * session leads to attach(), which restores the stored sort, wires the signals and starts
 * loadWorkspace() to fetch the option definitions and settle the chosen fields. Edits go to the
 * view model, and its signals come back through this object, saving the sort on the way. Until a
 * model exists, getters answer with defaults and edits of filters and sort do nothing.
 */
#include "ordersscreencontroller.h"

#include "apiorderlistservice.h"
#include "apiorderservice.h"
#include "formatting/format.h"
#include "foundation/errorreporting.h"
#include "foundation/loadstate.h"
#include "orderrange.h"
#include "orderstatuscatalog.h"
#include "ordertype.h"
#include "workspace/workspacecontext.h"
#include "theme/hexcolor.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// What a status without a readable colour, or a key the catalog does not hold, is drawn in.
const QColor systemGray(0x8e, 0x8e, 0x93);

QCoro::Task<QList<OrderOptionDef>> fetchOptions(QPointer<WorkspaceContext> session)
{
    // The source may be called after the session is gone, which then counts as a cancel and not as
    // a failed load.
    if (!session)
        throw CancelledError();
    // The service is owned by this coroutine's frame, so it lasts until the call awaited below has
    // finished.
    const std::unique_ptr<OrderService> service = makeOrderService(*session);
    QCoro::Task<QList<OrderOptionDef>> optionsCall = service->orderOptions();
    co_return co_await std::move(optionsCall);
}

} // namespace

OrdersScreenController::OrdersScreenController(QObject* parent)
    : QObject(parent), m_menus(new OrderListMenus(*this)), m_filters(new OrderListFilters(*this))
{
    // Both helpers refer back to this controller; as its children they are deleted along with it.
    m_menus->setParent(this);
    m_filters->setParent(this);
    connect(&m_load, &LoadState::busyChanged, this, &OrdersScreenController::refreshingChanged);
}

OrdersScreenController::~OrdersScreenController() = default;

QObject* OrdersScreenController::sessionObject() const
{
    return m_session;
}

void OrdersScreenController::setSessionObject(QObject* object)
{
    auto* session = qobject_cast<WorkspaceContext*>(object);
    // The session is taken once. Null, an object of another type or a second session is ignored,
    // as is any session after attach() has made a model.
    if (!session || m_session || m_model)
        return;
    m_session = session;
    session->followPermissions(this, [this](const PermissionSet& permissions) { setPermissions(permissions); });
    // The option source can outlive this call, so it holds a weak pointer and fetchOptions()
    // checks it.
    QPointer<WorkspaceContext> weak(session);
    attach(makeOrderListService(*session), [weak] { return fetchOptions(weak); },
           session->preferences(), session->workspaceId());
    Q_EMIT sessionChanged();
}

QObject* OrdersScreenController::catalogObject() const
{
    return m_catalog;
}

void OrdersScreenController::setCatalogObject(QObject* object)
{
    auto* catalog = qobject_cast<OrderStatusCatalog*>(object);
    if (catalog == m_catalog)
        return;
    // Without this, changes of the previous catalog would go on refreshing the screen.
    if (m_catalog)
        disconnect(m_catalog, nullptr, this, nullptr);
    m_catalog = catalog;
    if (catalog) {
        connect(catalog, &OrderStatusCatalog::listChanged, this, [this] {
            Q_EMIT statusesChanged();
            bumpExtras();
        });
    }
    Q_EMIT statusesChanged();
}

void OrdersScreenController::attach(std::shared_ptr<OrderListService> service, OptionSource options,
                                    QSettings* preferences, const QString& workspaceId)
{
    if (m_model)
        return;
    // Stored before the view model is made, because the model works on the service by reference.
    m_service = std::move(service);
    m_preferences = preferences;
    m_workspaceId = workspaceId;
    m_model = std::make_unique<OrdersViewModel>(*m_service);
    // A stored sort that does not read leaves the default, newest first. A sort other than the default
    // reloads by itself; the list asks for its first page anyway when it comes on screen empty.
    if (m_preferences) {
        const QVariant stored = m_preferences->value(sortKey());
        if (std::optional<OrderSort> sort = OrderSort::fromStored(
                stored.isValid() ? std::optional(stored.toString()) : std::nullopt))
            m_model->setSort(*sort);
    }
    // The handler that saves the sort is connected only below, so the sort set above has not been
    // saved by it. Saving here also replaces a stored value that could not be read.
    storeSort();
    connect(m_model.get(), &OrdersViewModel::filtersChanged, this, [this] {
        storeSort();
        Q_EMIT filtersChanged();
    });
    // The search text counts in filtered(), so a change of it is relayed as a filter change, but
    // there is no sort to save.
    connect(m_model.get(), &OrdersViewModel::searchChanged, this, &OrdersScreenController::filtersChanged);
    OrderListModel* rows = m_model->orders();
    // Rows changed in place may show other extras and another date line, so the revision is raised
    // for them.
    connect(rows, &QAbstractItemModel::dataChanged, this, &OrdersScreenController::bumpExtras);
    Q_EMIT modelChanged();
    Q_EMIT filtersChanged();
    m_load.launch([this, options = std::move(options)]() -> QCoro::Task<> { co_await loadWorkspace(options); });
}

QCoro::Task<> OrdersScreenController::loadWorkspace(OptionSource options)
{
    const QStringList stored = m_preferences ? m_preferences->value(fieldsKey()).toStringList() : QStringList();
    // Without the definitions nothing can tell a stale option from a live one: the stored choices are shown as
    // far as they go and kept as they are, and the sort stays as stored.
    std::optional<QList<OrderOptionDef>> defs = co_await optionally(options);
    if (defs) {
        m_optionDefs = *std::move(defs);
        Q_EMIT optionsChanged();
        // The sanitized choices are written back at once. A sort changed by the next line is saved
        // by the filtersChanged handler from attach().
        applyListFields(OrderListField::sanitized(stored, OrderListField::all(m_optionDefs)), true);
        m_model->setSort(OrderSortField::sanitized(m_model->sort(), OrderSortField::all(m_optionDefs)));
    } else {
        // The cut to maxSelected affects only what is shown; passing false keeps the longer list
        // in the preferences.
        applyListFields(stored.mid(0, OrderListField::maxSelected), false);
    }
    // Set with or without the definitions, so it means the attempt is over and not that it
    // succeeded.
    m_workspaceDone = true;
    Q_EMIT workspaceLoadedChanged();
}

void OrdersScreenController::setPermissions(const PermissionSet& permissions)
{
    if (m_permissions == permissions)
        return;
    m_permissions = permissions;
    Q_EMIT permissionsChanged();
}

void OrdersScreenController::setShowCreate(bool show)
{
    if (m_showCreate == show)
        return;
    m_showCreate = show;
    Q_EMIT showCreateChanged();
}

void OrdersScreenController::setListFields(const QStringList& fields)
{
    applyListFields(fields, true);
}

void OrdersScreenController::applyListFields(QStringList fields, bool store)
{
    // Saving comes before the comparison because the stored list can differ from the shown one
    // even when the shown one does not change. If sanitizing leaves nothing of a stored list, the
    // result equals the initial empty list, yet the preferences must still be overwritten.
    if (store && m_preferences)
        m_preferences->setValue(fieldsKey(), fields);
    if (m_listFields == fields)
        return;
    m_listFields = std::move(fields);
    Q_EMIT listFieldsChanged();
    bumpExtras();
}

QHash<QString, QString> OrdersScreenController::fieldTitles() const
{
    QHash<QString, QString> titles;
    for (const OrderListField& field : OrderListField::all(m_optionDefs)) {
        // For a repeated id the first title wins; a plain insert would let the last one replace
        // it.
        if (!titles.contains(field.id))
            titles.insert(field.id, field.title);
    }
    return titles;
}

QList<OrderStatusChip> OrdersScreenController::statusChips() const
{
    QList<OrderStatusChip> out;
    // Until a catalog is set the default statuses stand in, here and in setStatusFilter(), so
    // every chip's key can be found again there.
    const QList<OrderStatus> list = m_catalog ? m_catalog->list() : OrderStatus::defaults();
    for (const OrderStatus& status : list)
        out.append({status.key, status.name, colorFromHex(status.colorHex).value_or(systemGray)});
    return out;
}

QString OrdersScreenController::statusFilter() const
{
    // An empty key stands for no filter, matching what setStatusFilter() accepts to clear it.
    return m_model && m_model->status() ? m_model->status()->key : QString();
}

int OrdersScreenController::rangeIndex() const
{
    return m_model ? int(orderRange::allCases().indexOf(m_model->range())) : 0;
}

void OrdersScreenController::setRangeIndex(int index)
{
    // The index counts along allCases(), in the same order as rangeTitles(): 2 selects Week. With
    // four ranges, -1 or 4 is ignored and the current range stays.
    const QList<OrderRange> ranges = orderRange::allCases();
    if (m_model && index >= 0 && index < ranges.size())
        m_model->setRange(ranges.at(index));
}

QStringList OrdersScreenController::rangeTitles()
{
    QStringList titles;
    for (OrderRange range : orderRange::allCases())
        titles.append(orderRange::title(range));
    return titles;
}

QString OrdersScreenController::sortField() const
{
    return m_model ? m_model->sort().field : OrderSort::defaultSort().field;
}

bool OrdersScreenController::sortAscending() const
{
    return m_model && m_model->sort().ascending;
}

QString OrdersScreenController::sortLabel() const
{
    return OrderSortField::label(m_model ? m_model->sort() : OrderSort::defaultSort(),
                                 OrderSortField::all(m_optionDefs));
}

bool OrdersScreenController::filtered() const
{
    // The sort is left out on purpose of meaning: it reorders the list but hides no order.
    return m_model
           && (!m_model->search().isEmpty() || m_model->status() || m_model->range() != OrderRange::All);
}

QList<OrdersScreenController::Extra> OrdersScreenController::extras(const OrderDetail& order,
                                                                    const QStringList& fields,
                                                                    const QHash<QString, QString>& titles)
{
    QList<Extra> out;
    for (const QString& id : fields) {
        // A field the order has no value for is skipped, so two rows can show different numbers of
        // extras. An id without a known title still shows its value, under an empty title.
        if (std::optional<QString> value = OrderListField::value(id, order))
            out.append({titles.value(id), *value});
    }
    return out;
}

// The int is not used in the result. A binding that passes the extras revision is evaluated again
// each time bumpExtras() raises it; dateLineFor() works the same way.
QVariantList OrdersScreenController::extrasFor(const QString& orderId, int) const
{
    QVariantList out;
    if (!m_model || m_listFields.isEmpty())
        return out;
    // Rows are looked up by id at each call, since positions shift when the list reloads; an order
    // no longer listed gives an empty result.
    const int row = m_model->orders()->indexOf(orderId);
    if (row < 0)
        return out;
    for (const Extra& extra : extras(m_model->orders()->orders().at(row), m_listFields, fieldTitles()))
        out.append(QVariantMap{{u"title"_s, extra.first}, {u"value"_s, extra.second}});
    return out;
}

std::optional<QString> OrdersScreenController::dateLine(const OrderDetail& order, const QDateTime& now,
                                                      const QTimeZone& zone)
{
    // Without a creation time there is no line at all, even if the products and the type are
    // known.
    if (!order.createdAt)
        return std::nullopt;
    // An order with two line items ends this part in "2 sản phẩm"; it counts lines, not
    // quantities. The order type follows only if it has a title.
    QString line = Format::dayLabel(*order.createdAt, now, zone) + u" · "_s + Format::clock(*order.createdAt, zone)
                   + u" · "_s + QString::number(order.lineItems.size()) + u" sản phẩm"_s;
    if (std::optional<QString> type = orderType::titleOf(order.orderType))
        line += u" · "_s + *type;
    return line;
}

QString OrdersScreenController::dateLineFor(const QString& orderId, int) const
{
    const int row = m_model ? m_model->orders()->indexOf(orderId) : -1;
    if (row < 0)
        return {};
    return dateLine(m_model->orders()->orders().at(row), Clock::system().now()).value_or(QString());
}

QString OrdersScreenController::money(double amount)
{
    return Format::money(amount);
}

void OrdersScreenController::refresh()
{
    // A pull during a running refresh is dropped, so reloads started here do not pile up.
    if (!m_model || refreshing())
        return;
    // The list shows its own failure; this only holds the pull's spinner until the reload ends.
    m_load.launch([this, busy = std::make_shared<LoadState::BusyHold>(m_load.holdBusy())]() -> QCoro::Task<> {
        // The hold is captured through a shared pointer, so copies of the lambda share a single
        // hold.
        co_await m_model->reload();
    });
}

void OrdersScreenController::select(const QString& orderId)
{
    if (m_selectedId == orderId)
        return;
    m_selectedId = orderId;
    Q_EMIT selectedChanged();
}

void OrdersScreenController::setStatusFilter(const QString& key)
{
    if (!m_model)
        return;
    if (key.isEmpty()) {
        m_model->setStatus(std::nullopt);
        return;
    }
    // A key that is not in the list falls through the loop and leaves the current filter alone;
    // only an empty key clears it.
    const QList<OrderStatus> list = m_catalog ? m_catalog->list() : OrderStatus::defaults();
    for (const OrderStatus& status : list) {
        // The same key again keeps the filter (and sends nothing), even when the catalog renamed it since.
        if (status.key == key) {
            if (statusFilter() != key)
                m_model->setStatus(status);
            return;
        }
    }
}

void OrdersScreenController::chooseSortField(const QString& id)
{
    if (m_model)
        m_model->setSort(m_model->sort().withField(id));
}

void OrdersScreenController::setSortAscending(bool ascending)
{
    if (m_model)
        m_model->setSort(m_model->sort().withDirection(ascending));
}

void OrdersScreenController::resetSort()
{
    if (m_model)
        m_model->setSort(OrderSort::defaultSort());
}

bool OrdersScreenController::toggleField(const QString& id)
{
    std::optional<QStringList> next = OrderListField::toggled(m_listFields, id);
    // No value means the toggle was refused: the selection and the preferences stay as they are,
    // and the caller learns of it from the result.
    if (!next)
        return false;
    setListFields(*next);
    return true;
}

int OrdersScreenController::fieldPosition(const QString& id) const
{
    // Positions count from 1, and 0 means not chosen: the third field has index 2 and gives 3,
    // while a missing one has index -1 and gives 0.
    return int(m_listFields.indexOf(id)) + 1;
}

void OrdersScreenController::reloadAfterCreate()
{
    // Unlike refresh(), this takes no busy hold, so it does not by itself show the pull's spinner.
    if (m_model)
        m_model->startReload();
}

void OrdersScreenController::storeSort()
{
    if (m_preferences && m_model)
        m_preferences->setValue(sortKey(), m_model->sort().stored());
}

void OrdersScreenController::bumpExtras()
{
    // The number itself carries no meaning; it only has to differ from the last one so that
    // bindings passing it read again.
    ++m_extrasRevision;
    Q_EMIT extrasRevisionChanged();
}

QString OrdersScreenController::fieldsKey() const
{
    // The workspace id is part of both keys, so each workspace keeps its own fields and sort. Both
    // are read from m_workspaceId, which attach() must set before it touches the preferences.
    return u"orderListFields."_s + m_workspaceId;
}

QString OrdersScreenController::sortKey() const
{
    return u"orderListSort."_s + m_workspaceId;
}

} // namespace marovelle
