/*
 * Wraps the call list's view model as a shell model: reloads pass straight through, and a changed
 * waiting count goes out as the shell's own countChanged.
 */
#include "callsshellmodel.h"

#include "apicallsservice.h"

namespace marovelle {

CallsShellModel::CallsShellModel(std::shared_ptr<CallsService> service, QObject* parent)
    : ShellModel(parent), m_calls(std::move(service))
{
    connect(&m_calls, &CallsViewModel::waitingCountChanged, this, &ShellModel::countChanged);
}

QCoro::Task<> CallsShellModel::reload()
{
    co_await m_calls.reload();
}

std::shared_ptr<ShellModel> APICallListFactory::makeCallList(APIClient* api)
{
    return std::make_shared<CallsShellModel>(std::make_shared<APICallsService>(*api));
}

} // namespace marovelle
