#pragma once

#include "conversations/chatservice.h"

// A chat service for the chat benchmarks: it answers at once, the messages with the page it was given, so that
// what a benchmark measures is the chat model's work and not the service's.
class FixedChatService final : public marovelle::ChatService {
public:
    marovelle::Paged<marovelle::Message> page;
    QCoro::Task<marovelle::Paged<marovelle::Conversation>> conversations(std::optional<marovelle::ConversationStatus>,
                                                                         std::optional<QString>, int, int) override
    {
        co_return marovelle::Paged<marovelle::Conversation>{};
    }
    QCoro::Task<marovelle::Conversation> conversation(QString) override { co_return marovelle::Conversation{}; }
    QCoro::Task<marovelle::Paged<marovelle::Message>> messages(QString, int, int) override
    {
        co_return marovelle::Paged<marovelle::Message>(page);
    }
    using ChatService::sendMessage;
    QCoro::Task<marovelle::Message> sendMessage(QString, QString, QString, std::optional<QString>) override
    {
        co_return marovelle::Message{};
    }
    QCoro::Task<> markRead(QString) override { co_return; }
    QCoro::Task<> setStatus(QString, marovelle::ConversationStatus) override { co_return; }
    QCoro::Task<> deleteMessage(QString, QString) override { co_return; }
    using ChatService::uploadImage;
    QCoro::Task<marovelle::UploadResult> uploadImage(QByteArray, QString, QString) override
    {
        co_return marovelle::UploadResult{};
    }
};
