// The session's small services: workspace, permission and device refreshes, the test notification and the
// rename of the signed-in user.

#include "session.h"

#include "account/accountendpoints.h"
#include "account/loginresponse.h"
#include "account/memberinfo.h"
#include "api/apiclient.h"
#include "foundation/clock.h"
#include "foundation/errorreporting.h"
#include "push/deviceendpoints.h"
#include "renameerror.h"
#include "sessionlogging.h"


using namespace Qt::StringLiterals;

namespace marovelle {

QCoro::Task<> Session::refreshWorkspaces(double minInterval)
{
    if (m_phase != Phase::SignedIn)
        co_return;
    const QDateTime now = m_services.clock->now();
    if (m_lastWorkspaceRefresh && double(m_lastWorkspaceRefresh->msecsTo(now)) / 1000.0 < minInterval)
        co_return;
    // Stamped before asking, so that a failed or slow attempt also holds the next one back.
    m_lastWorkspaceRefresh = now;

    const quint64 generation = m_authGeneration;
    std::optional<LoginResponse> reply;
    try {
        reply = co_await accountapi::login(*m_api);
    } catch (const Error&) {
        // The loops that call this run again; the state stays as it is.
    }
    if (!reply || generation != m_authGeneration)
        co_return;

    if (reply->workspaces != m_workspaces) {
        setWorkspaces(reply->workspaces);
        saveSnapshot(true);
    }
    if (!m_workspace)
        co_return;
    const QString selectedId = m_workspace->id;
    const auto found = std::find_if(reply->workspaces.cbegin(), reply->workspaces.cend(),
                                    [&](const Workspace& w) { return w.id == selectedId; });
    if (found != reply->workspaces.cend()) {
        if (*found != *m_workspace) {
            // Renamed or handed to a new owner: the same workspace, so permissions and threads stay.
            setWorkspace(*found);
            saveSnapshot(true);
        }
    } else if (!reply->workspaces.isEmpty()) {
        qCInfo(lcSession) << "the selected workspace is gone; switching to the first";
        co_await select(reply->workspaces.first());
    }
}

QCoro::Task<> Session::refreshPermissions()
{
    if (!m_workspace || !profile())
        co_return;
    const quint64 generation = m_authGeneration;
    const quint64 selection = m_selectGeneration;
    const Workspace workspace = *m_workspace;
    std::optional<QList<MemberInfo>> members;
    try {
        members = co_await accountapi::members(*m_api, workspace.id);
    } catch (const Error&) {
    }
    // Another workspace or user meanwhile: these permissions belong to neither.
    if (!members || generation != m_authGeneration || selection != m_selectGeneration || !profile())
        co_return;
    const PermissionSet computed = PermissionSet::compute(workspace, *profile(), *members);
    if (computed != m_permissions) {
        setPermissions(computed);
        saveSnapshot(true);
    }
}

QCoro::Task<> Session::registerDevice(QString token)
{
    // During start-up the profile is known a little before the phase turns signed in; that counts.
    if (m_phase != Phase::SignedIn && !profile())
        co_return;
    const QString bundleId = m_services.bundle.identifier.value_or(QString());
    const QString appVersion = m_services.bundle.deviceAppVersion();
    try {
        co_await pushapi::registerDevice(*m_api, std::move(token), false, bundleId, appVersion);
    } catch (const Error& e) {
        // The next start-up or token delivery registers again.
        ErrorReporting::report(e, u"Session.registerDevice"_s);
    }
}

QCoro::Task<> Session::sendTestPush()
{
    QString text;
    try {
        const PushTestResult result = co_await pushapi::sendTestPush(*m_api);
        if (result.sent < 1) {
            text = u"Máy chủ không gửi được thông báo tới thiết bị nào."_s;
        } else {
            text = u"Đã gửi thông báo thử tới "_s + QString::number(result.sent)
                   + u" thiết bị. Nếu không thấy, kiểm tra Cài đặt → Thông báo."_s;
        }
    } catch (const Error& e) {
        text = e.message();
    }
    setNotice(text);
}

QCoro::Task<> Session::renameMe(QString name)
{
    const std::optional<QString> normalized = Profile::normalizedName(name);
    if (!normalized)
        throw RenameError(RenameError::Kind::Invalid);
    const quint64 generation = m_authGeneration;
    const Profile updated = co_await accountapi::updateDisplayName(*m_api, *normalized);
    if (profile() && generation == m_authGeneration) {
        Profile renamed = *profile();
        renamed.displayName = updated.displayName;
        setProfile(renamed);
        saveSnapshot(true);
    }
}

void Session::launch(std::function<QCoro::Task<>()> work)
{
    m_scope.launch(std::move(work));
}

WorkLauncher Session::launcher() {
    return whileAlive(this, [this](WorkLauncher::Work work) { launch(std::move(work)); });
}

void Session::startTestPush()
{
    launch([this]() -> QCoro::Task<> { co_await sendTestPush(); });
}

} // namespace marovelle
