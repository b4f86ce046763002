#pragma once

#include "foundation/error.h"
#include "push/pushplatform.h"

#include <QList>

namespace marovelle::fakes {

// A scripted platform: the permission status it reports (one per ask; the last repeats, and a request that
// the user grants moves it to `granted`), and what it was asked to do.
class FakePushPlatform final : public PushPlatform {
public:
    QList<PushAuthorization> statuses{PushAuthorization::NotDetermined};
    std::optional<PushAuthorization> granted; // the status after a permission request, when it changes it
    bool requestFails = false;
    int statusReads = 0;
    int requests = 0;
    int registrations = 0;
    QList<PushNotification> presented;

    QCoro::Task<PushAuthorization> authorizationStatus() override
    {
        ++statusReads;
        co_return statuses.size() > 1 ? statuses.takeFirst() : statuses.first();
    }
    QCoro::Task<> requestAuthorization() override
    {
        ++requests;
        if (granted)
            statuses = {*granted};
        if (requestFails)
            throw MessageError(QStringLiteral("the prompt could not be shown"));
        co_return;
    }
    void registerForRemoteNotifications() override { ++registrations; }
    void present(const PushNotification& notification) override { presented.append(notification); }
};

} // namespace marovelle::fakes
