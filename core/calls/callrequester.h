#pragma once

#include <QString>

namespace marovelle {

// What a call button asks of the call engine: an outgoing call to a phone number as stored (the engine
// applies the dialable rule itself) for the person named. CallEngine implements it; where none is installed
// no screen offers a call button.
class CallRequester {
public:
    virtual ~CallRequester() = default;
    virtual void requestCall(const QString& phone, const QString& name) = 0;
};

} // namespace marovelle
