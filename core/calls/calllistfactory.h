#pragma once

#include <memory>

namespace marovelle {

class APIClient;
class ShellModel;

// Makes the main view's hotline call list of a workspace (APICallListFactory over the API client); without
// one the main view has no list and shows no count.
class CallListFactory {
public:
    virtual ~CallListFactory() = default;
    virtual std::shared_ptr<ShellModel> makeCallList(APIClient* api) = 0;
};

} // namespace marovelle
