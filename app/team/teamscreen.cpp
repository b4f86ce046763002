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

bool TeamScreen::canCopyLink() const
{
    return m_notice && m_model && m_model->lastInviteUrl() && m_notice->contains(*m_model->lastInviteUrl());
}

void TeamScreen::appeared()
{
    if (!m_model && m_session) {
        m_model = m_session->teamViewModel();
        if (m_model) {
            QJSEngine::setObjectOwnership(m_model.get(), QJSEngine::CppOwnership);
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
    setRefreshing(false);
}

void TeamScreen::refresh()
{
    if (!m_model || m_refreshing)
        return;
    setRefreshing(true);
    QPointer<TeamScreen> self(this);
    m_scope->launch([self, model = m_model]() -> QCoro::Task<> {
        co_await model->load();
        if (self)
            self->setRefreshing(false);
    });
}

void TeamScreen::launch(std::function<QCoro::Task<>(std::shared_ptr<TeamViewModel>)> work)
{
    if (!m_model || !m_session)
        return;
    m_session->launch([model = m_model, work = std::move(work)]() -> QCoro::Task<> { co_await work(model); });
}

AccessForm::Launch TeamScreen::launcher() const
{
    QPointer<Session> session = m_session;
    return [session](std::function<QCoro::Task<>()> work) {
        if (session)
            session->launch(std::move(work));
    };
}

void TeamScreen::retry()
{
    launch([](std::shared_ptr<TeamViewModel> model) -> QCoro::Task<> { co_await model->load(); });
}

void TeamScreen::resend(const QString& memberId)
{
    const std::optional<TeamMember> member = m_model ? m_model->member(memberId) : std::nullopt;
    if (!member)
        return;
    QPointer<TeamScreen> self(this);
    launch([self, member = *member](std::shared_ptr<TeamViewModel> model) -> QCoro::Task<> {
        const bool sent = co_await model->resendInvite(member);
        if (sent && self)
            self->setNotice(u"Đã gửi lại lời mời tới "_s + member.email);
    });
}

void TeamScreen::remove(const QString& memberId)
{
    const std::optional<TeamMember> member = m_model ? m_model->member(memberId) : std::nullopt;
    if (!member)
        return;
    launch([member = *member](std::shared_ptr<TeamViewModel> model) -> QCoro::Task<> {
        co_await model->remove(member);
    });
}

void TeamScreen::deleteGroup(const QString& groupId)
{
    const std::optional<TeamGroup> group = m_model ? m_model->group(groupId) : std::nullopt;
    if (!group)
        return;
    launch([group = *group](std::shared_ptr<TeamViewModel> model) -> QCoro::Task<> {
        co_await model->deleteGroup(group);
    });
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
    if (item && !item->parent())
        item->setParent(this);
}

InviteForm* TeamScreen::newInviteForm()
{
    if (!m_model)
        return nullptr;
    QPointer<TeamScreen> self(this);
    return new InviteForm(m_model, launcher(), [self](std::optional<QString> link) {
        if (!self)
            return;
        Q_EMIT self->inviteDone();
        self->setNotice(link ? u"Đã gửi lời mời. Link mời (nếu email chưa tới):\n"_s + *link
                             : u"Đã thêm thành viên vào workspace."_s);
    });
}

MemberForm* TeamScreen::newMemberForm(const QString& memberId)
{
    const std::optional<TeamMember> member = m_model ? m_model->member(memberId) : std::nullopt;
    if (!member)
        return nullptr;
    QPointer<TeamScreen> self(this);
    return new MemberForm(m_model, *member, launcher(), [self] {
        if (self)
            Q_EMIT self->memberDone();
    });
}

GroupForm* TeamScreen::newGroupForm(const QString& groupId)
{
    if (!m_model)
        return nullptr;
    std::optional<TeamGroup> group;
    if (!groupId.isEmpty()) {
        group = m_model->group(groupId);
        if (!group)
            return nullptr;
    }
    QPointer<TeamScreen> self(this);
    return new GroupForm(m_model, group, launcher(), [self] {
        if (self)
            Q_EMIT self->groupDone();
    });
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
    if (m_notice == text)
        return;
    m_notice = std::move(text);
    Q_EMIT noticeChanged();
}
