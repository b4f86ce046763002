#pragma once

#include "account/permissionset.h"
#include "calls/calllogitem.h"
#include "conversations/conversationlistmodel.h"
#include "customer.h"
#include "customercalllistmodel.h"
#include "customercontactrow.h"
#include "customerfieldlistmodel.h"
#include "customerfieldsviewmodel.h"
#include "foundation/loadstate.h"
#include "labelpicker.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace marovelle {

class APIClient;
class CallsService;
class CustomerDetailCallLog;
class CustomerDetailEditFailures;
class CustomerDetailInfo;
class CustomerService;
struct OneAtATime;
class PushRouter;
class WorkspaceContext;

// The state and operations of one customer's detail screen: the customer as its host knows it with the
// name, address and labels saved here on top, the detail load (conversations and the stored address) beside
// the custom field definitions, the calls and their recordings, and the two quick edits.
//
// Saves started by the member (rename, address, labels, a recording's address) run on the session's launcher
// and end even when the screen goes; the loads belong to the screen and stop with it. A second rename or
// address save waits for the one running, so the shown value and the stored one cannot end up different.
class CustomerDetailController : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("customers/customerdetailcalllog.h")
    Q_MOC_INCLUDE("customers/customerdetaileditfailures.h")
    Q_MOC_INCLUDE("customers/customerdetailinfo.h")
    // The signed-in session: its API client, its permissions (followed live) and its push router.
    Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged)
    Q_PROPERTY(marovelle::CustomerDetailInfo* info READ info CONSTANT)
    Q_PROPERTY(marovelle::CustomerDetailEditFailures* edits READ edits CONSTANT)
    Q_PROPERTY(marovelle::CustomerDetailCallLog* callLog READ callLog CONSTANT)
    Q_PROPERTY(QString shownName READ shownName NOTIFY shownNameChanged)
    Q_PROPERTY(bool canManage READ canManage NOTIFY permissionsChanged)
    // The chips' tag button: a host that saves labels, and the permission.
    Q_PROPERTY(bool canTag READ canTag NOTIFY permissionsChanged)
    Q_PROPERTY(bool detailLoaded READ detailLoaded NOTIFY detailChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY detailChanged)
    Q_PROPERTY(marovelle::ConversationListModel* conversations READ conversations CONSTANT)
    Q_PROPERTY(marovelle::CustomerFieldsViewModel* fields READ fields NOTIFY fieldsChanged)
    Q_PROPERTY(marovelle::CustomerFieldListModel* fieldRows READ fieldRows NOTIFY fieldsChanged)
    Q_PROPERTY(marovelle::LabelPicker* picker READ picker NOTIFY pickerChanged)

public:
    using Launch = std::function<void(std::function<QCoro::Task<>()>)>;
    // What the host does with a rename and a label change; an absent setLabels leaves the labels fixed.
    struct Host {
        std::function<void(const QString& name)> renamed;
        std::function<QCoro::Task<std::optional<QString>>(QStringList)> setLabels;
    };
    struct PlayingRecording {
        QUrl url;
        QString title;
        QDateTime date;
    };

    static constexpr int callsLimit = 50;

    explicit CustomerDetailController(QObject* parent = nullptr);
    ~CustomerDetailController() override;

    QObject* sessionObject() const;
    void setSessionObject(QObject* session);
    // The same without a session. `detached` runs the member's saves (null: the screen's own scope).
    void attach(APIClient& api, std::shared_ptr<CustomerService> service, PushRouter* router, Launch detached = {},
                Clock& clock = Clock::system());
    void setPermissions(const PermissionSet& permissions);
    // The customer shown; set once, before start().
    void setCustomer(Customer customer);
    void setHost(Host host);

    const Customer& customer() const { return m_customer; }
    QString customerId() const { return m_customer.id; }
    QString shownName() const { return m_shownName.value_or(m_customer.displayName()); }
    QString phone() const { return m_customer.phone.value_or(QString()); }
    QString email() const { return m_customer.email.value_or(QString()); }
    QString notes() const { return m_customer.notes.value_or(QString()); }
    QString avatarUrl() const;
    QString shownAddress() const;
    bool hasAddress() const { return !shownAddress().isEmpty(); }
    QStringList labelIds() const { return m_labelIds.value_or(m_customer.labelIds); }
    QList<CustomerContactRow> contacts() const;
    bool canManage() const { return m_permissions.can(u"contacts:manage"); }
    bool canTag() const { return bool(m_host.setLabels) && canManage(); }
    bool infoEmpty() const;
    bool detailLoaded() const { return m_detail.has_value(); }
    const std::optional<CustomerDetail>& detail() const { return m_detail; }
    const std::optional<QString>& error() const { return m_load.error(); }
    QString errorText() const { return m_load.errorText(); }
    ConversationListModel* conversations() const { return m_conversations.get(); }
    CustomerFieldsViewModel* fields() const { return m_fields.get(); }
    CustomerFieldListModel* fieldRows() const { return m_fieldRows.get(); }
    bool callsLoaded() const { return m_callsLoaded; }
    const std::optional<QString>& callsError() const { return m_callsLoad.error(); }
    QString callsErrorText() const { return m_callsLoad.errorText(); }
    CustomerCallListModel* calls() const { return m_calls.get(); }
    const std::optional<PlayingRecording>& playing() const { return m_playing; }
    bool hasPlaying() const { return m_playing.has_value(); }
    QUrl playingUrl() const { return m_playing ? m_playing->url : QUrl(); }
    QString playingTitle() const { return m_playing ? m_playing->title : QString(); }
    QDateTime playingDate() const { return m_playing ? m_playing->date : QDateTime(); }
    const std::optional<QString>& renameError() const { return m_renaming.error(); }
    QString renameErrorText() const { return m_renaming.errorText(); }
    bool hasRenameError() const { return m_renaming.hasError(); }
    const std::optional<QString>& addressError() const { return m_addressSave.error(); }
    QString addressErrorText() const { return m_addressSave.errorText(); }
    bool hasAddressError() const { return m_addressSave.hasError(); }
    LabelPicker* picker() const { return m_picker; }
    CustomerDetailInfo* info() const { return m_info; }
    CustomerDetailEditFailures* edits() const { return m_edits; }
    CustomerDetailCallLog* callLog() const { return m_callLog; }

    // The screen came into view: the detail with the field definitions, and the calls, side by side.
    Q_INVOKABLE void start();
    QCoro::Task<> load();
    QCoro::Task<> loadCalls();

    // What the rename field opens with: the last saved name, else the stored name (maybe empty).
    Q_INVOKABLE QString renameDraft() const { return m_shownName.value_or(m_customer.name); }
    Q_INVOKABLE void rename(const QString& draft);
    QCoro::Task<> renameNow(QString draft);
    Q_INVOKABLE void saveAddress(const QString& draft);
    QCoro::Task<> saveAddressNow(QString draft);
    Q_INVOKABLE void dismissRenameError();
    Q_INVOKABLE void dismissAddressError();

    // The label picker over the shown labels; its saves go through the host.
    Q_INVOKABLE void startTagging();
    Q_INVOKABLE void endTagging();

    // Fetches the call's recording address, then shows the player, or says why not.
    Q_INVOKABLE void play(const QString& callId);
    QCoro::Task<> playNow(CallLogItem call);
    Q_INVOKABLE void dismissPlaying();

    // A conversation row: drops a pending workspace, then asks the inbox to open it.
    Q_INVOKABLE void openConversation(const QString& conversationId);
    Q_INVOKABLE static QString channelLabel(const QString& channelType);

    // Whether a call of the log is this customer's: its own id, or the same dialable number.
    static bool belongsTo(const CallLogItem& call, const QString& customerId, const std::optional<QString>& number);

Q_SIGNALS:
    void sessionChanged();
    void customerChanged();
    void shownNameChanged();
    void addressChanged();
    void labelIdsChanged();
    void permissionsChanged();
    void infoChanged();
    void detailChanged();
    void fieldsChanged();
    void callsChanged();
    void playingChanged();
    void renameErrorChanged();
    void addressErrorChanged();
    void pickerChanged();

private:
    void launchDetached(std::function<QCoro::Task<>()> work);
    void replaceFields();

    QPointer<WorkspaceContext> m_session;
    std::shared_ptr<CallsService> m_callsService; // the customer's calls and their recordings
    std::shared_ptr<CustomerService> m_service;
    QPointer<PushRouter> m_router;
    Launch m_detached;
    Clock* m_clock = &Clock::system();
    PermissionSet m_permissions;
    Customer m_customer;
    Host m_host;

    std::optional<QStringList> m_labelIds;
    std::optional<CustomerDetail> m_detail;
    std::optional<QString> m_shownName;
    std::optional<QString> m_shownAddress;
    bool m_callsLoaded = false;
    std::optional<PlayingRecording> m_playing;
    std::unique_ptr<ConversationListModel> m_conversations;
    std::unique_ptr<CustomerCallListModel> m_calls;
    std::unique_ptr<CustomerFieldsViewModel> m_fields;
    std::unique_ptr<CustomerFieldListModel> m_fieldRows;
    QPointer<LabelPicker> m_picker;
    CustomerDetailInfo* m_info; // faces of the controller, its children
    CustomerDetailEditFailures* m_edits;
    CustomerDetailCallLog* m_callLog;
    std::shared_ptr<OneAtATime> m_renames;
    std::shared_ptr<OneAtATime> m_addresses;
    LoadState m_renaming;    // the rename's failure (renameError)
    LoadState m_addressSave; // the address save's failure (addressError)
    LoadState m_callsLoad;   // the calls and a recording's address (callsError)
    // Declared last: destroyed first, so the loads end before what they write to goes.
    LoadState m_load;
};

} // namespace marovelle
