#pragma once

#include "fakes/fakepushplatform.h"
#include "foundation/clock.h"
#include "push/platformpushcoordinator.h"

#include <QObject>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>

// The push coordinator of a QML test, over a scripted platform (the permission not decided yet), private
// preferences and a manual clock. It becomes the engine's "PushCoordinator" singleton, so it must be touched
// before a screen uses that singleton.
class PushHarness : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // (Not default-constructible, so that QML makes the singleton through create().)
    explicit PushHarness(QQmlEngine* engine);
    ~PushHarness() override;
    static PushHarness* create(QQmlEngine* engine, QJSEngine*) { return new PushHarness(engine); }

    // How often the platform was asked for permission.
    Q_INVOKABLE int permissionRequests() const { return m_platform.requests; }
    // Seconds from now until the stored postponement of the primer; -1 when none is stored.
    Q_INVOKABLE qint64 snoozeSecondsFromNow() const;
    // Forgets the postponement and the requests.
    Q_INVOKABLE void reset();
    // The permission status the platform reports from now on (its raw value), and after a request.
    Q_INVOKABLE void setStatus(int status, int afterRequest = -1)
    {
        m_platform.statuses = {marovelle::PushAuthorization(status)};
        if (afterRequest >= 0)
            m_platform.granted = marovelle::PushAuthorization(afterRequest);
        else
            m_platform.granted.reset();
    }

private:
    QTemporaryDir m_folder;
    marovelle::ManualClock m_clock;
    marovelle::fakes::FakePushPlatform m_platform;
    QSettings m_preferences;
    marovelle::PlatformPushCoordinator m_push;
};
