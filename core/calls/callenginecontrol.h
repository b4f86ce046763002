#pragma once

#include <QString>

#include <optional>

namespace marovelle {

class APIClient;

// What the session needs of the call engine: bind it to the selected workspace, and make it forget the PBX
// account at every sign-out. CallEngine implements it.
class CallEngineControl {
public:
    virtual ~CallEngineControl() = default;
    // A workspace other than the one its PBX credentials belong to hangs up and forgets them.
    virtual void configure(APIClient* api, std::optional<QString> workspaceId) = 0;
    // Hangs up, stops the call page's account (the page itself stays for the next call) and forgets the
    // client, workspace, credentials and extension.
    virtual void reset() = 0;
};

} // namespace marovelle
