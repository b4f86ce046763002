/*
 * Backs a team screen: it makes the view model from the session when the screen first appears,
 * reloads it on each appearance, and turns the screen's actions into work on it. Loads from
 * appeared() and refresh() run in the screen's own scope, which disappeared() replaces. Retries,
 * changes and the forms use the session's launcher instead, so their callbacks to the screen go
 * through whileAlive. Results come back as signals and as one notice text.
 */
#include "teamscreen.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;
using namespace marovelle;

TeamScreen::TeamScreen(QObject* parent) : QObject(parent) {}

TeamScreen::~TeamScreen() = default;

void TeamScreen::setSession(Session* session)
{
    if (m_session == session)
        return;
    m_session = session;
    Q_EMIT sessionChanged();
}

// True only while the notice shown contains the latest invite link, so another notice or a
// dismissal turns it off.
bool TeamScreen::canCopyLink() const
{
    return m_notice && m_model && m_model->lastInviteUrl() && m_notice->contains(*m_model->lastInviteUrl());
}

void TeamScreen::appeared()
{
    if (!m_model && m_session) {
        m_model = makeTeamViewModel(*m_session);
        if (m_model) {
            // The model is held by shared pointer here and in running tasks, so the QML engine
            // must not delete it.
            QJSEngine::setObjectOwnership(m_model.get(), QJSEngine::CppOwnership);
            // canCopyLink() also depends on the model's link, so a new link is announced as a
            // notice change.
            connect(m_model.get(), &TeamViewModel::lastInviteUrlChanged, this, &TeamScreen::noticeChanged);
        }
        Q_EMIT modelChanged();
    }
    if (!m_model)
        return;
    m_scope->launch([model = m_model]() -> QCoro::Task<> { co_await model->load(); });
}

void TeamScreen::disappeared()
{
    m_scope = std::make_unique<CancelScope>();
    // A cancelled refresh ends before it clears its flag. Left set, the flag would make every
    // later refresh() return at once.
    setRefreshing(false);
}

void TeamScreen::refresh()
{
    if (!m_model || m_refreshing)
        return;
    setRefreshing(true);
    // The screen's own scope, cancelled when the screen goes or disappears: the model (held here) drops the
    // cancellation, the screen's work ends on it.
    m_scope->launch([this, model = m_model]() -> QCoro::Task<> {
        co_await model->load();
        // Must come before the next line: after a cancellation the screen may be gone, and `this`
        // with it.
        CancelScope::throwIfCancelled();
        setRefreshing(false);
    });
}

WorkLauncher TeamScreen::launcher() const {
    // Without a session the launcher accepts work and drops it, so callers need no null check.
    return m_session ? m_session->launcher() : WorkLauncher([](const WorkLauncher::Work&) {});
}

void TeamScreen::retry()
{
    if (m_model && m_session)
        launcher().launch(m_model, [](TeamViewModel& model) { return model.load(); });
}

void TeamScreen::resend(const QString& memberId)
{
    const std::optional<TeamMember> member = m_model ? m_model->member(memberId) : std::nullopt;
    if (!member || !m_session)
        return;
    auto notice = whileAlive(this, [this, email = member->email] { setNotice(u"Đã gửi lại lời mời tới "_s + email); });
    // The member is copied, so the work does not depend on the list staying unchanged. The notice
    // appears only if the resend reports success.
    launcher().launch(m_model, [member = *member, notice](TeamViewModel& model) -> QCoro::Task<> {
        if (co_await model.resendInvite(member))
            notice();
    });
}

void TeamScreen::remove(const QString& memberId)
{
    const std::optional<TeamMember> member = m_model ? m_model->member(memberId) : std::nullopt;
    if (!member)
        return;
    if (m_session)
        launcher().launch(m_model,
                          [member = *member](TeamViewModel& model) -> QCoro::Task<> { co_await model.remove(member); });
}

void TeamScreen::deleteGroup(const QString& groupId)
{
    const std::optional<TeamGroup> group = m_model ? m_model->group(groupId) : std::nullopt;
    if (!group)
        return;
    if (m_session)
        launcher().launch(
            m_model, [group = *group](TeamViewModel& model) -> QCoro::Task<> { co_await model.deleteGroup(group); });
}

void TeamScreen::copyLink()
{
    if (m_model && m_model->lastInviteUrl())
        QGuiApplication::clipboard()->setText(*m_model->lastInviteUrl());
}

void TeamScreen::dismissNotice()
{
    setNotice(std::nullopt);
}

void TeamScreen::keep(QObject* item)
{
    // An item that already has a parent keeps it; the others live as long as the screen.
    if (item && !item->parent())
        item->setParent(this);
}

InviteForm* TeamScreen::newInviteForm()
{
    if (!m_model)
        return nullptr;
    auto done = whileAlive(this, [this](std::optional<QString> link) {
        Q_EMIT inviteDone();
        // With a link, the notice carries it in full, which is what canCopyLink() looks for.
        setNotice(link ? u"Đã gửi lời mời. Link mời (nếu email chưa tới):\n"_s + *link
                       : u"Đã thêm thành viên vào workspace."_s);
    });
    return new InviteForm(m_model, launcher(), std::move(done));
}

MemberForm* TeamScreen::newMemberForm(const QString& memberId)
{
    const std::optional<TeamMember> member = m_model ? m_model->member(memberId) : std::nullopt;
    if (!member)
        return nullptr;
    return new MemberForm(m_model, *member, launcher(), whileAlive(this, [this] { Q_EMIT memberDone(); }));
}

GroupForm* TeamScreen::newGroupForm(const QString& groupId)
{
    if (!m_model)
        return nullptr;
    std::optional<TeamGroup> group;
    // An empty id means a new group. An unknown id gives no form, so that editing a vanished group
    // cannot turn into creating one.
    if (!groupId.isEmpty()) {
        group = m_model->group(groupId);
        if (!group)
            return nullptr;
    }
    return new GroupForm(m_model, group, launcher(), whileAlive(this, [this] { Q_EMIT groupDone(); }));
}

void TeamScreen::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT refreshingChanged();
}

void TeamScreen::setNotice(std::optional<QString> text)
{
    // Resending to the same member twice without a dismissal gives an equal text, so no second
    // signal is sent.
    if (m_notice == text)
        return;
    m_notice = std::move(text);
    Q_EMIT noticeChanged();
}
