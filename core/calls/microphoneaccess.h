#pragma once

#include <QCoroTask>

namespace marovelle {

// May the app record from the microphone: the platform's permission, read at every call.
class MicrophoneAccess {
public:
    enum class Permission { Undetermined, Granted, Denied };

    virtual ~MicrophoneAccess() = default;
    virtual Permission permission() = 0;
    // Asks the platform (after the member agreed on the primer); true when recording is now allowed.
    virtual QCoro::Task<bool> request() = 0;
};

} // namespace marovelle
