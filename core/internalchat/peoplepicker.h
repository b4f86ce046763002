#pragma once

#include "internalchatdetail.h"
#include "internalchatlistviewmodel.h"
#include "internalchatsummary.h"
#include "internalchatviewmodel.h"
#include "foundation/loadstate.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace marovelle {

// The people picker's state and rules: the colleague directory (loaded once, by the sheet's own task), the
// search, the choice, the group name and the confirmation through the opener's action. The picker knows no
// chat: the action does the work; on success the sheet closes and tells its opener (done), on failure the
// picker keeps everything and shows the error, reported once.
//
// The opener gives either the chat list (modes "group" and "direct": creates the group or opens the direct
// chat, whose row the action returns) or one chat (mode "add": adds the members; that model records its own
// failure, so the action never fails). Either gives the service that lists the directory.
// What the picker's sheet says in one mode: its title, the list's header, the confirm button's text, and
// whether it asks for a group name. A record of the mode, handed to the sheet as one value.
struct PickerWording {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString header MEMBER header CONSTANT)
    Q_PROPERTY(QString confirmTitle MEMBER confirmTitle CONSTANT)
    Q_PROPERTY(bool asksName MEMBER asksName CONSTANT)

public:
    QString title;
    QString header;
    QString confirmTitle;
    bool asksName = false;

    bool operator==(const PickerWording&) const = default;
};

// One colleague as the picker lists them: "" for a missing e-mail or photo, and whether they are chosen.
struct PickerPerson {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString email MEMBER email CONSTANT)
    Q_PROPERTY(QString photoUrl MEMBER photoUrl CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)

public:
    QString id;
    QString name;
    QString email;
    QString photoUrl;
    bool selected = false;

    bool operator==(const PickerPerson&) const = default;
};

class PeoplePicker : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString mode READ modeName WRITE setModeName NOTIFY modeChanged)
    Q_PROPERTY(QStringList exclude READ excludeList WRITE setExclude NOTIFY excludeChanged)
    Q_PROPERTY(marovelle::InternalChatListViewModel* chatList READ chatList WRITE setChatList NOTIFY openerChanged)
    Q_PROPERTY(marovelle::InternalChatViewModel* chat READ chat WRITE setChat NOTIFY openerChanged)
    // The sheet's texts in the mode.
    Q_PROPERTY(marovelle::PickerWording wording READ wording NOTIFY modeChanged)
    // A PickerPerson value per shown colleague, in the directory's order.
    Q_PROPERTY(QVariantList visible READ visibleList NOTIFY visibleChanged)
    Q_PROPERTY(QStringList selected READ selectedList NOTIFY selectedChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY canSubmitChanged)

public:
    enum class Mode { Group, Direct, Add };
    using Action = std::function<QCoro::Task<std::optional<InternalChatSummary>>(QList<QString>, QString)>;

    explicit PeoplePicker(QObject* parent = nullptr);
    ~PeoplePicker() override;

    // "group", "direct", "add"; any other text is no mode.
    static std::optional<Mode> modeFrom(const QString& raw);

    // --- Rules ------------------------------------------------------------------------------------------
    // The colleagues shown: not excluded, and with an empty query all, else those whose name or e-mail holds
    // the query (spaces and tabs trimmed), both folded as the chat list folds them (case and accents aside).
    static QList<DirectoryUser> visible(const QList<DirectoryUser>& people, const QSet<QString>& exclude,
                                        const QString& query);
    // Direct: the one chosen; otherwise a tap adds at the end or takes away.
    static QList<QString> toggled(Mode mode, QList<QString> selected, const QString& id);
    static bool canSubmit(Mode mode, const QList<QString>& selected, const QString& name, bool busy);

    // --- State ------------------------------------------------------------------------------------------
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QString modeName() const;
    void setModeName(const QString& raw);
    QStringList excludeList() const { return QStringList(m_exclude.cbegin(), m_exclude.cend()); }
    void setExclude(const QStringList& ids);
    InternalChatListViewModel* chatList() const { return m_chatList; }
    void setChatList(InternalChatListViewModel* list);
    InternalChatViewModel* chat() const { return m_chat; }
    void setChat(InternalChatViewModel* chat);
    // Or directly, for tests and other openers.
    void setAction(Action action) { m_action = std::move(action); }
    void setDirectory(std::shared_ptr<InternalChatService> service) { m_directory = std::move(service); }

    QString title() const;
    QString header() const;
    QString confirmTitle() const;
    bool asksName() const { return m_mode == Mode::Group; }
    PickerWording wording() const { return {title(), header(), confirmTitle(), asksName()}; }
    const QList<DirectoryUser>& people() const { return m_people; }
    QList<DirectoryUser> visible() const { return visible(m_people, m_exclude, m_query); }
    QVariantList visibleList() const;
    const QList<QString>& selected() const { return m_selected; }
    QStringList selectedList() const { return m_selected; }
    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    bool loading() const { return m_loading; }
    bool busy() const { return m_state.isBusy(); }
    const std::optional<QString>& error() const { return m_state.error(); }
    QString errorText() const { return m_state.errorText(); }
    bool hasError() const { return m_state.hasError(); }
    bool canSubmit() const { return canSubmit(m_mode, m_selected, m_name, busy()); }

    Q_INVOKABLE void toggle(const QString& id);
    // The directory, once; the load ends with the picker.
    QCoro::Task<> load();
    Q_INVOKABLE void startLoad();
    // Runs the action with the choice and the trimmed name; ends with done() or an error. Outlives the picker.
    QCoro::Task<> submit();
    Q_INVOKABLE void startSubmit();

Q_SIGNALS:
    void modeChanged();
    void excludeChanged();
    void openerChanged();
    void visibleChanged();
    void selectedChanged();
    void nameChanged();
    void queryChanged();
    void loadingChanged();
    void busyChanged();
    void errorChanged();
    void canSubmitChanged();
    // The action succeeded: the chat it returned (empty for none). The sheet closes, then tells its opener.
    void done(const QString& chatId);

private:
    void setLoading(bool value);
    void setPeople(QList<DirectoryUser> people);
    void notifyCanSubmit(bool before);

    Mode m_mode = Mode::Group;
    QSet<QString> m_exclude;
    QPointer<InternalChatListViewModel> m_chatList;
    QPointer<InternalChatViewModel> m_chat;
    Action m_action;
    std::shared_ptr<InternalChatService> m_directory;
    QList<DirectoryUser> m_people;
    QList<QString> m_selected;
    QString m_name;
    QString m_query;
    bool m_loading = true;
    // Busy while the action runs; the failure of the load or the action, reported once. Last: the directory
    // load ends first.
    LoadState m_state;
};

} // namespace marovelle
