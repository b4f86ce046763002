#pragma once

#include <QCoroTask>

namespace marovelle {

// May the app record from the microphone: the platform's permission, read at every call. Missing is told
// apart from Denied because the member does something else about each: plug a microphone in, or let the
// system hand over the one it has.
class MicrophoneAccess {
public:
    enum class Permission { Undetermined, Granted, Denied, Missing };

    virtual ~MicrophoneAccess() = default;
    virtual Permission permission() = 0;
    // Asks the platform (after the member agreed on the primer); true when recording is now allowed.
    virtual QCoro::Task<bool> request() = 0;
};

} // namespace marovelle
