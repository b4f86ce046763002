#include "internalchatlistshellmodel.h"

#include "apiinternalchatservice.h"

namespace marovelle {

InternalChatListShellModel::InternalChatListShellModel(std::shared_ptr<InternalChatService> service,
                                                       ListCache* cache, QString cacheKey, QObject* parent)
    : ShellModel(parent), m_list(std::move(service), cache, std::move(cacheKey))
{
    connect(&m_list, &InternalChatListViewModel::unreadTotalChanged, this, &ShellModel::countChanged);
}

QCoro::Task<> InternalChatListShellModel::reload()
{
    co_await m_list.reload();
}

std::shared_ptr<ShellModel> APIInternalChatListFactory::makeInternalChatList(APIClient* api, ListCache* cache,
                                                                             QString cacheKey)
{
    return std::make_shared<InternalChatListShellModel>(std::make_shared<APIInternalChatService>(*api), cache,
                                                        std::move(cacheKey));
}

} // namespace marovelle
