#pragma once

#include "conversations/chatservice.h"

#include <any>
#include <exception>
#include <functional>
#include <memory>

namespace marovelle::fakes {

// A ChatService in memory for view-model tests. Every call is recorded and then waits until the test answers
// it (answer()/fail() by the call's index), in whatever order the test chooses: that is how a test puts a
// refresh between a send and its reply, or lets the second of two reloads finish first. A responder, when
// set, sees each call as it is recorded and may answer it at once. Uses the defaults of the interface for
// nothing: it offers every operation.
class MemoryChatService final : public ChatService {
public:
    struct Call {
        QString operation; // the name of the ChatService function
        QString conversationId;
        QString messageId;
        std::optional<ConversationStatus> status;
        std::optional<QString> search;
        int page = 0;
        int limit = 0;
        QString content;
        QString type;
        std::optional<QString> mediaUrl;
        std::optional<QString> replyToMessageId;
        QString icon;
        QString name;
        QByteArray data;
        QString filename;
        QString mimeType;
        ProgressHandler progress;
    };

    const QList<Call>& calls() const { return m_calls; }
    // The index of the n-th call (from 0) of an operation, or -1.
    int indexOf(const QString& operation, int nth = 0) const;
    int count(const QString& operation) const;
    bool isAnswered(int index) const;

    template<typename T>
    void answer(int index, T value)
    {
        settle(index, std::any(std::move(value)), nullptr);
    }
    void answer(int index) { settle(index, std::any(), nullptr); }
    template<typename E>
    void fail(int index, E error)
    {
        settle(index, std::any(), std::make_exception_ptr(std::move(error)));
    }

    // Called with each new call's index right after it is recorded.
    std::function<void(MemoryChatService&, int index)> responder;

    QCoro::Task<Paged<Conversation>> conversations(std::optional<ConversationStatus> status,
                                                   std::optional<QString> search, int page, int limit) override;
    QCoro::Task<Conversation> conversation(QString id) override;
    QCoro::Task<Paged<Message>> messages(QString conversationId, int page, int limit) override;
    QCoro::Task<Message> sendMessage(QString conversationId, QString content, QString type,
                                     std::optional<QString> mediaUrl) override;
    QCoro::Task<Message> sendMessage(QString conversationId, QString content, QString type,
                                     std::optional<QString> mediaUrl, std::optional<QString> replyToMessageId) override;
    QCoro::Task<QList<MessageReaction>> react(QString conversationId, QString messageId, QString icon) override;
    QCoro::Task<> markRead(QString conversationId) override;
    QCoro::Task<> setStatus(QString conversationId, ConversationStatus status) override;
    QCoro::Task<> deleteMessage(QString conversationId, QString messageId) override;
    QCoro::Task<QString> renameContact(QString conversationId, QString name) override;
    QCoro::Task<UploadResult> uploadImage(QByteArray data, QString filename, QString mimeType) override;
    QCoro::Task<UploadResult> uploadImage(QByteArray data, QString filename, QString mimeType,
                                          ProgressHandler progress) override;

private:
    struct Slot;
    void settle(int index, std::any value, std::exception_ptr error);
    // Records the call and waits for its answer.
    QCoro::Task<std::any> wait(Call call);
    template<typename T>
    QCoro::Task<T> ask(Call call)
    {
        const std::any value = co_await wait(std::move(call));
        co_return std::any_cast<T>(value);
    }

    QList<Call> m_calls;
    QList<std::shared_ptr<Slot>> m_slots;
};

} // namespace marovelle::fakes
