#pragma once

#include "account/permissionset.h"
#include "foundation/loadstate.h"
#include "orderlistfield.h"
#include "orderlistfilters.h"
#include "orderlistmenus.h"
#include "orderoption.h"
#include "ordersviewmodel.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSettings;

namespace marovelle {

class OrderStatusCatalog;
class WorkspaceContext;

// What the orders screen decides itself: its one list view model (made once, over the session's API
// client), the permission gates, the row shown beside the list, and the workspace's own choices kept in the
// session's preferences: the extra lines under each row ("orderListFields." + the workspace id) and the sort
// ("orderListSort." + the workspace id). Chips, badges and menus read the statuses of the catalog the main
// view keeps loaded. The shell rebuilds the screen for every workspace, so nothing here outlives one. The
// menus and the filters in force reach the screen through two faces of their own.
class OrdersScreenController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged)
    Q_PROPERTY(QObject* catalog READ catalogObject WRITE setCatalogObject NOTIFY statusesChanged)
    Q_PROPERTY(marovelle::OrdersViewModel* model READ model NOTIFY modelChanged)
    Q_PROPERTY(bool canView READ canView NOTIFY permissionsChanged)
    Q_PROPERTY(bool canManage READ canManage NOTIFY permissionsChanged)
    Q_PROPERTY(bool showCreate READ showCreate WRITE setShowCreate NOTIFY showCreateChanged)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectedChanged)
    Q_PROPERTY(QStringList listFields READ listFields WRITE setListFields NOTIFY listFieldsChanged)
    Q_PROPERTY(marovelle::OrderListMenus* menus READ menus CONSTANT)
    Q_PROPERTY(marovelle::OrderListFilters* filters READ filters CONSTANT)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    // Moves whenever the extra lines of any row may read differently.
    Q_PROPERTY(int extrasRevision READ extrasRevision NOTIFY extrasRevisionChanged)
    Q_PROPERTY(bool workspaceLoaded READ workspaceLoaded NOTIFY workspaceLoadedChanged)

public:
    using OptionSource = std::function<QCoro::Task<QList<OrderOptionDef>>()>;
    using Extra = QPair<QString, QString>; // title, value

    explicit OrdersScreenController(QObject* parent = nullptr);
    ~OrdersScreenController() override;

    QObject* sessionObject() const;
    // Once: the model over the session's API client, its preferences, workspace and permissions.
    void setSessionObject(QObject* session);
    QObject* catalogObject() const;
    void setCatalogObject(QObject* catalog);
    // The same without a session. The service and the preferences must outlive the controller. Makes the
    // model with the stored sort and starts the workspace task.
    void attach(std::shared_ptr<OrderListService> service, OptionSource options, QSettings* preferences,
                const QString& workspaceId);
    void setPermissions(const PermissionSet& permissions);
    // The workspace task has ended (its definitions loaded or failed).
    bool workspaceLoaded() const { return m_workspaceDone; }

    OrdersViewModel* model() const { return m_model.get(); }
    bool canView() const { return m_permissions.can(u"orders:view"); }
    bool canManage() const { return m_permissions.can(u"orders:manage"); }
    bool showCreate() const { return m_showCreate; }
    void setShowCreate(bool show);
    QString selectedId() const { return m_selectedId; }
    const QStringList& listFields() const { return m_listFields; }
    // The user's choice: shown and stored at once.
    void setListFields(const QStringList& fields);
    const QList<OrderOptionDef>& optionDefs() const { return m_optionDefs; }
    QHash<QString, QString> fieldTitles() const;
    OrderListMenus* menus() const { return m_menus; }
    OrderListFilters* filters() const { return m_filters; }
    // The catalog's statuses, in its order.
    QList<OrderStatusChip> statusChips() const;
    QString statusFilter() const;
    int rangeIndex() const;
    void setRangeIndex(int index);
    static QStringList rangeTitles();
    QString sortField() const;
    bool sortAscending() const;
    QString sortLabel() const;
    bool filtered() const;
    bool refreshing() const { return m_load.isBusy(); }
    int extrasRevision() const { return m_extrasRevision; }

    // The extra lines of one order: a line per chosen field that has a value, titled from `titles` ("" when
    // the id has none).
    static QList<Extra> extras(const OrderDetail& order, const QStringList& fields,
                               const QHash<QString, QString>& titles);
    // The same for a listed order as [{title, value}]; `revision` only ties a binding to extrasRevision.
    Q_INVOKABLE QVariantList extrasFor(const QString& orderId, int revision) const;
    // The row's date line: day, clock, the number of lines and the order type's title when it has one;
    // nothing without a creation time.
    static std::optional<QString> dateLine(const OrderDetail& order, const QDateTime& now,
                                           const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The same for a listed order at the moment of drawing, "" when none.
    Q_INVOKABLE QString dateLineFor(const QString& orderId, int revision) const;
    Q_INVOKABLE static QString money(double amount);

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void select(const QString& orderId);
    // "" clears the filter; a key the catalog does not hold changes nothing.
    Q_INVOKABLE void setStatusFilter(const QString& key);
    // Another field, the same direction.
    Q_INVOKABLE void chooseSortField(const QString& id);
    Q_INVOKABLE void setSortAscending(bool ascending);
    Q_INVOKABLE void resetSort();
    // The fields sheet's tap: false when the limit refused it.
    Q_INVOKABLE bool toggleField(const QString& id);
    // The position of a chosen field from 1, else 0.
    Q_INVOKABLE int fieldPosition(const QString& id) const;
    // After an order was made elsewhere.
    Q_INVOKABLE void reloadAfterCreate();

Q_SIGNALS:
    void sessionChanged();
    void modelChanged();
    void permissionsChanged();
    void showCreateChanged();
    void selectedChanged();
    void listFieldsChanged();
    void optionsChanged();
    void statusesChanged();
    void filtersChanged();
    void refreshingChanged();
    void extrasRevisionChanged();
    void workspaceLoadedChanged();

private:
    QCoro::Task<> loadWorkspace(OptionSource options);
    void applyListFields(QStringList fields, bool store);
    void storeSort();
    void bumpExtras();
    QString fieldsKey() const;
    QString sortKey() const;

    QPointer<WorkspaceContext> m_session;
    QPointer<OrderStatusCatalog> m_catalog;
    std::shared_ptr<OrderListService> m_service;
    std::unique_ptr<OrdersViewModel> m_model;
    QSettings* m_preferences = nullptr;
    QString m_workspaceId;
    PermissionSet m_permissions;
    bool m_showCreate = false;
    QString m_selectedId;
    QStringList m_listFields;
    QList<OrderOptionDef> m_optionDefs;
    bool m_workspaceDone = false;
    int m_extrasRevision = 0;
    OrderListMenus* m_menus; // children, made once
    OrderListFilters* m_filters;
    // Busy is the pull-to-refresh reload; the workspace task runs here too.
    LoadState m_load; // last: its work ends first, while the members it touches still exist
};

} // namespace marovelle
