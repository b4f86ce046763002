#pragma once

#include "internalchatlistfactory.h"
#include "internalchatlistviewmodel.h"
#include "foundation/shellmodel.h"

namespace marovelle {

// The internal chat list as the main view keeps it: its loop reloads it, the unread total of the chats that
// are not muted is the "Nội bộ" badge, and the chat list screen gets the list itself.
class InternalChatListShellModel final : public ShellModel {
    Q_OBJECT

public:
    InternalChatListShellModel(std::shared_ptr<InternalChatService> service, ListCache* cache, QString cacheKey,
                               QObject* parent = nullptr);

    QCoro::Task<> reload() override;
    int count() const override { return m_list.unreadTotal(); }
    QObject* viewModel() override { return &m_list; }
    InternalChatListViewModel& list() { return m_list; }

private:
    InternalChatListViewModel m_list;
};

// The internal chat list of each workspace over the API client, as the application hands it to the main view.
class APIInternalChatListFactory final : public InternalChatListFactory {
public:
    std::shared_ptr<ShellModel> makeInternalChatList(APIClient* api, ListCache* cache, QString cacheKey) override;
};

} // namespace marovelle
