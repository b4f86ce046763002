#pragma once

#include "calls/microphoneaccess.h"

class QSettings;

// The microphone permission of the desktop, where the system asks nothing: undetermined until the member
// said yes on the primer once (remembered under `allowedKey`), then granted while the system lists an audio
// input, else missing. Read at every call, so a headset plugged in later counts. A sound server that lists
// an input and then refuses it shows only when the call page opens it.
class DesktopMicrophoneAccess : public marovelle::MicrophoneAccess {
public:
    static constexpr auto allowedKey = "calls/microphoneAllowed";

    explicit DesktopMicrophoneAccess(QSettings& preferences) : m_preferences(preferences) {}

    Permission permission() override;
    QCoro::Task<bool> request() override;

private:
    QSettings& m_preferences;
};
