#include "profileeditor.h"

#include "session.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

ProfileEditor::ProfileEditor(QObject* parent) : QObject(parent) {}

ProfileEditor::~ProfileEditor() = default;

void ProfileEditor::setSession(Session* session)
{
    if (m_session == session)
        return;
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    if (session) {
        connect(session, &Session::profileChanged, this, &ProfileEditor::profileChanged);
        connect(session, &Session::permissionsChanged, this, &ProfileEditor::permissionsChanged);
    }
    Q_EMIT sessionChanged();
    Q_EMIT profileChanged();
    Q_EMIT permissionsChanged();
}

QString ProfileEditor::title() const
{
    const auto& profile = m_session ? m_session->profile() : std::nullopt;
    return (profile ? nonEmpty(profile->displayName) : std::nullopt).value_or(u"Tài khoản"_s);
}

QString ProfileEditor::avatarName() const
{
    const auto& profile = m_session ? m_session->profile() : std::nullopt;
    if (!profile)
        return u"?"_s;
    return nonEmpty(profile->displayName).value_or(profile->email);
}

void ProfileEditor::setNameDraft(const QString& draft)
{
    if (m_nameDraft == draft)
        return;
    m_nameDraft = draft;
    Q_EMIT nameDraftChanged();
}

bool ProfileEditor::canManageMembers() const
{
    return m_session && m_session->permissions().can(u"members:manage"_s);
}

bool ProfileEditor::canManageGroups() const
{
    return m_session && m_session->permissions().can(u"groups:manage"_s);
}

QString ProfileEditor::versionLine() const
{
    return BundleInfo::current().versionLine();
}

void ProfileEditor::startRename()
{
    const auto& profile = m_session ? m_session->profile() : std::nullopt;
    setNameDraft(profile ? profile->displayName.value_or(QString()) : QString());
}

void ProfileEditor::saveName()
{
    if (!m_session)
        return;
    QPointer<ProfileEditor> self(this);
    QPointer<Session> session = m_session;
    const QString draft = m_nameDraft;
    session->launch([self, session, draft]() -> QCoro::Task<> {
        std::optional<QString> failure;
        try {
            co_await session->renameMe(draft);
        } catch (const Error& e) {
            failure = e.message();
        }
        if (self && failure)
            self->setRenameError(failure);
    });
}

void ProfileEditor::dismissRenameError()
{
    setRenameError(std::nullopt);
}

void ProfileEditor::appeared()
{
    if (!m_session)
        return;
    m_appearance = std::make_unique<CancelScope>(m_scope.token());
    QPointer<Session> session = m_session;
    m_appearance->launch([session]() -> QCoro::Task<> {
        if (session)
            co_await session->refreshWorkspaces(5);
    });
}

void ProfileEditor::disappeared()
{
    m_appearance.reset();
}

void ProfileEditor::refresh()
{
    if (!m_session)
        return;
    setRefreshing(true);
    QPointer<ProfileEditor> self(this);
    QPointer<Session> session = m_session;
    m_scope.launch([self, session]() -> QCoro::Task<> {
        // Cleared on every way out; a cancellation means the editor itself is going away.
        struct Done {
            QPointer<ProfileEditor> editor;
            ~Done()
            {
                if (editor)
                    editor->setRefreshing(false);
            }
        } done{self};
        if (session)
            co_await session->refreshWorkspaces(0);
    });
}

void ProfileEditor::setRenameError(std::optional<QString> text)
{
    if (m_renameError == text)
        return;
    m_renameError = std::move(text);
    Q_EMIT renameErrorChanged();
}

void ProfileEditor::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT refreshingChanged();
}

} // namespace marovelle
