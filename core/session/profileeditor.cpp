/*
 * Backs the profile screen by reading the name and rights from the session on demand and passing
 * its change signals on; only the name draft is stored here. Work is split by lifetime: a rename
 * is launched on the session, the refresh of a shown screen on a scope that disappeared() ends,
 * and a pull to refresh on its own load state, whose busy flag drives the indicator.
 */
#include "profileeditor.h"

#include "renameerror.h"
#include "session.h"

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

// Treats "" like a missing value, so an empty display name also reaches the caller's fallback.
std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

ProfileEditor::ProfileEditor(QObject* parent) : QObject(parent)
{
    connect(&m_renaming, &LoadState::errorChanged, this, &ProfileEditor::renameErrorChanged);
    connect(&m_refresh, &LoadState::busyChanged, this, &ProfileEditor::refreshingChanged);
}

ProfileEditor::~ProfileEditor() = default;

void ProfileEditor::setSession(Session* session)
{
    if (m_session == session)
        return;
    // Without this, changes of the previous session would still be signalled as changes of the new
    // one.
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = session;
    if (session) {
        connect(session, &Session::profileChanged, this, &ProfileEditor::profileChanged);
        connect(session, &Session::permissionsChanged, this, &ProfileEditor::permissionsChanged);
    }
    // The getters read through the session, so a swap can change them all; this holds for null
    // too, where the title falls back and both rights become false.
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
    const QString draft = m_nameDraft;
    // A name the rule refuses is the member's to mend: shown, not reported.
    if (!Profile::normalizedName(draft)) {
        m_renaming.setError(RenameError(RenameError::Kind::Invalid).message());
        return;
    }
    QPointer<Session> session = m_session;
    session->launch([this, session, draft]() -> QCoro::Task<> {
        auto renameCall = m_renaming.run(u"ProfileEditor.rename"_s, [session, draft] { return session->renameMe(draft); },
                                         LoadState::Busy::Quiet);
        co_await std::move(renameCall);
    });
}

void ProfileEditor::dismissRenameError()
{
    m_renaming.clearError();
}

void ProfileEditor::appeared()
{
    if (!m_session)
        return;
    // Replacing the scope ends the refresh of an earlier appearance, so showing the screen twice
    // leaves one running.
    m_appearance = std::make_unique<CancelScope>();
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
    QPointer<Session> session = m_session;
    m_refresh.launch([this, session]() -> QCoro::Task<> {
        // Passes 0 where appeared() passes 5, which lifts the minimum interval between refreshes.
        auto refreshCall = m_refresh.run(u"ProfileEditor.refresh"_s, [session]() -> QCoro::Task<> {
            if (session)
                co_await session->refreshWorkspaces(0);
        });
        co_await std::move(refreshCall);
    });
}

} // namespace marovelle
