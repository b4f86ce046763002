#pragma once

#include "mediaupload.h"

#include <QCoroTask>

namespace marovelle {

class APIClient;

// A chat service over the API client, of either chat: images go up through the one upload both chats share,
// and the chat's own endpoints are left to the class built on it.
template <class ChatServiceInterface>
class APIChatUploads : public ChatServiceInterface {
public:
    explicit APIChatUploads(APIClient& api) : m_api(api) {}

    QCoro::Task<UploadResult> uploadImage(QByteArray data, QString filename, QString mimeType,
                                          ProgressHandler progress) override
    {
        co_return co_await chatapi::uploadImage(m_api, std::move(data), std::move(filename), std::move(mimeType),
                                                std::move(progress));
    }

protected:
    APIClient& m_api;
};

} // namespace marovelle
