/*
 * Connects a team screen to the team view model and runs work under two lifetimes. Loads from
 * appeared and refresh run in m_scope, which disappeared replaces; retry, changes to members and
 * groups, and the forms go through the session's launcher and may finish later. Such work reaches
 * back to the controller only through whileAlive callbacks, which set the notice or tell the
 * screen to close a sheet.
 */
#include "teamcontroller.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;
namespace marovelle {

TeamController::TeamController(QObject* parent) : QObject(parent) {}

TeamController::~TeamController() = default;

QObject* TeamController::sessionObject() const
{
    return m_session;
}

void TeamController::setSessionObject(QObject* object)
{
    // An object that is not a WorkspaceContext casts to null and so clears the session.
    auto* session = qobject_cast<WorkspaceContext*>(object);
    if (m_session == session)
        return;
    m_session = session;
    Q_EMIT sessionChanged();
}

bool TeamController::canCopyLink() const
{
    // Checking that a link exists is not enough: after a resend the notice holds other text while
    // the model may still keep an earlier link.
    return m_notice && m_model && m_model->lastInviteUrl() && m_notice->contains(*m_model->lastInviteUrl());
}

void TeamController::appeared()
{
    if (!m_model && m_session) {
        // May give null; m_model then stays empty and the next appearance tries again.
        m_model = makeTeamViewModel(*m_session);
        if (m_model) {
            // canCopyLink also depends on the model's link but is announced by noticeChanged, so a
            // new link has to raise that signal.
            connect(m_model.get(), &TeamViewModel::lastInviteUrlChanged, this, &TeamController::noticeChanged);
        }
        Q_EMIT modelChanged();
    }
    if (!m_model)
        return;
    m_scope->launch([model = m_model]() -> QCoro::Task<> { co_await model->load(); });
}

void TeamController::disappeared()
{
    // Dropping the old scope ends its loads; the fresh one is ready for the next appearance.
    m_scope = std::make_unique<CancelScope>();
    // A cancelled refresh never reaches its own reset, and a flag left on would make refresh
    // return at once from then on.
    setRefreshing(false);
}

void TeamController::refresh()
{
    if (!m_model || m_refreshing)
        return;
    setRefreshing(true);
    // The screen's own scope, cancelled when the screen goes or disappears: the load (of the model held here)
    // ends with it, and so does this.
    m_scope->launch([this, model = m_model]() -> QCoro::Task<> {
        co_await model->load();
        setRefreshing(false);
    });
}

WorkLauncher TeamController::launcher() const {
    // Without a session the launcher drops whatever it is given, so callers need no null check.
    return m_session ? m_session->launcher() : WorkLauncher([](const WorkLauncher::Work&) {});
}

void TeamController::retry()
{
    if (m_model && m_session)
        launcher().launch(m_model, [](TeamViewModel& model) { return model.load(); });
}

void TeamController::resend(const QString& memberId)
{
    // Looked up at the moment of the tap and copied into the work, so a later reload of the list
    // cannot change whom it concerns. An id no longer listed does nothing.
    const std::optional<TeamMember> member = m_model ? m_model->member(memberId) : std::nullopt;
    if (!member || !m_session)
        return;
    auto notice = whileAlive(this, [this, email = member->email] { setNotice(u"Đã gửi lại lời mời tới "_s + email); });
    launcher().launch(m_model, [member = *member, notice](TeamViewModel& model) -> QCoro::Task<> {
        if (co_await model.resendInvite(member))
            notice();
    });
}

void TeamController::remove(const QString& memberId)
{
    const std::optional<TeamMember> member = m_model ? m_model->member(memberId) : std::nullopt;
    if (!member)
        return;
    if (m_session)
        launcher().launch(m_model,
                          [member = *member](TeamViewModel& model) -> QCoro::Task<> { co_await model.remove(member); });
}

void TeamController::deleteGroup(const QString& groupId)
{
    const std::optional<TeamGroup> group = m_model ? m_model->group(groupId) : std::nullopt;
    if (!group)
        return;
    if (m_session)
        launcher().launch(
            m_model, [group = *group](TeamViewModel& model) -> QCoro::Task<> { co_await model.deleteGroup(group); });
}

void TeamController::copyLink()
{
    if (m_model && m_model->lastInviteUrl())
        QGuiApplication::clipboard()->setText(*m_model->lastInviteUrl());
}

void TeamController::dismissNotice()
{
    setNotice(std::nullopt);
}

void TeamController::keep(QObject* item)
{
    // Only an item without a parent is adopted; one that already has an owner keeps it.
    if (item && !item->parent())
        item->setParent(this);
}

InviteForm* TeamController::newInviteForm()
{
    if (!m_model)
        return nullptr;
    auto done = whileAlive(this, [this](std::optional<QString> link) {
        // The sheet is told to close before the notice is set. A missing link still means success
        // and only changes the text.
        Q_EMIT inviteDone();
        setNotice(link ? u"Đã gửi lời mời. Link mời (nếu email chưa tới):\n"_s + *link
                       : u"Đã thêm thành viên vào workspace."_s);
    });
    // Returned without a parent, so the QML engine takes ownership of the form when QML makes the
    // call.
    return new InviteForm(m_model, launcher(), std::move(done));
}

MemberForm* TeamController::newMemberForm(const QString& memberId)
{
    const std::optional<TeamMember> member = m_model ? m_model->member(memberId) : std::nullopt;
    if (!member)
        return nullptr;
    return new MemberForm(m_model, *member, launcher(), whileAlive(this, [this] { Q_EMIT memberDone(); }));
}

GroupForm* TeamController::newGroupForm(const QString& groupId)
{
    if (!m_model)
        return nullptr;
    std::optional<TeamGroup> group;
    if (!groupId.isEmpty()) {
        group = m_model->group(groupId);
        // An unknown id must not fall through: an empty group would open the form for a new one.
        if (!group)
            return nullptr;
    }
    return new GroupForm(m_model, group, launcher(), whileAlive(this, [this] { Q_EMIT groupDone(); }));
}

void TeamController::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT refreshingChanged();
}

void TeamController::setNotice(std::optional<QString> text)
{
    if (m_notice == text)
        return;
    m_notice = std::move(text);
    Q_EMIT noticeChanged();
}

} // namespace marovelle
