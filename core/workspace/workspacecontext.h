#pragma once

#include "account/permissionset.h"
#include "account/workspace.h"
#include "foundation/worklauncher.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QSettings;

namespace marovelle {

class APIClient;
class Clock;
class PushRouter;

// What a feature needs of the signed-in workspace it works in: the API client, the selected workspace and the
// member's permissions there, the clock, the preferences, where work that outlives a screen runs, and where
// notifications lead. Features are handed this, never the session: sign-in, the saved session and choosing a
// workspace stay the session's own (session/session.h implements this and is the one the app hands over).
//
// Screens in QML pass the session object as it is; a feature's controller takes it as a context
// (qobject_cast<WorkspaceContext*>), so a test may hand over any implementation.
class WorkspaceContext : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~WorkspaceContext() override;

    virtual APIClient& api() const = 0;
    // The clock of fixed waits that screens start (a manual one in tests).
    virtual Clock& clock() const = 0;
    // The member's preferences (private ones in tests).
    virtual QSettings* preferences() const = 0;

    // The selected workspace, none before one is chosen; workspaceChanged follows it.
    virtual const std::optional<Workspace>& workspace() const = 0;
    QString workspaceId() const;
    // The member's permissions in the selected workspace; permissionsChanged follows them.
    virtual const PermissionSet& permissions() const = 0;
    // Hands `apply` the permissions now and again each time they change, for as long as `receiver` lives.
    template <typename Apply> void followPermissions(QObject* receiver, Apply apply)
    {
        connect(this, &WorkspaceContext::permissionsChanged, receiver, [this, apply] { apply(permissions()); });
        apply(permissions());
    }
    // Asks the service for the permissions again (after the team changed them). Never throws.
    virtual QCoro::Task<> refreshPermissions() = 0;
    // The signed-in member's id, empty while nobody is signed in.
    virtual QString userId() const = 0;
    virtual bool isSignedIn() const = 0;

    // Whether the workspace's assistant and e-invoice channels are known yet, and the question that learns
    // them (never throws).
    virtual bool capabilitiesKnown() const = 0;
    virtual QCoro::Task<> refreshCapabilities() = 0;
    // Whether the inbox has loaded once since the workspace was chosen (the first load prefetches chats).
    virtual bool inboxLoaded() const = 0;
    virtual void setInboxLoaded(bool loaded) = 0;

    // Runs work that must outlive the screen that started it; it ends with the context.
    virtual void launch(std::function<QCoro::Task<>()> work) = 0;
    // The same for models and forms that take a launcher: it starts nothing once the context is gone.
    virtual WorkLauncher launcher() = 0;

    virtual PushRouter& pushRouter() = 0;

Q_SIGNALS:
    void workspaceChanged();
    void permissionsChanged();
};

} // namespace marovelle
