#pragma once

#include "internalchat/internalchatservice.h"

#include <any>
#include <exception>
#include <functional>
#include <memory>

namespace marovelle::fakes {

// An InternalChatService in memory for view-model tests. Every call is recorded and then waits until the
// test answers it (answer()/fail() by the call's index), in whatever order the test chooses; a call whose
// work was cancelled ends at once and is marked so. A responder, when set, sees each call as it is recorded
// and may answer it at once. Offers every operation, so none of the interface's defaults applies.
class MemoryInternalChatService final : public InternalChatService {
public:
    struct Call {
        QString operation; // the name of the InternalChatService function
        QString chatId;
        QString messageId;
        QString userId;
        QString name;
        QString role;
        QString type;
        QString content;
        bool muted = false;
        QList<QString> ids; // member, user, mention ids or image addresses
        std::optional<QString> before;
        std::optional<QString> mediaUrl;
        std::optional<QString> fileName;
        std::optional<QString> replyToId;
        std::optional<QString> emoji;
        QByteArray data;
        QString filename;
        QString mimeType;
        ProgressHandler progress;
    };

    const QList<Call>& calls() const { return m_calls; }
    // The index of the n-th call (from 0) of an operation, or -1.
    int indexOf(const QString& operation, int nth = 0) const;
    int count(const QString& operation) const;
    QStringList operations() const;
    bool isAnswered(int index) const;
    // Whether the call ended because its work was cancelled.
    bool wasCancelled(int index) const;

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
    std::function<void(MemoryInternalChatService&, int index)> responder;

    QCoro::Task<QList<InternalChatSummary>> internalChats() override;
    QCoro::Task<InternalUnreadSummary> internalUnreadSummary() override;
    QCoro::Task<QList<DirectoryUser>> internalDirectory() override;
    QCoro::Task<InternalChatDetail> createGroup(QString name, QList<QString> memberIds) override;
    QCoro::Task<InternalChatDetail> openDirectChat(QString userId) override;
    QCoro::Task<InternalChatDetail> internalChatDetail(QString id) override;
    QCoro::Task<InternalChatDetail> renameChat(QString id, QString name) override;
    QCoro::Task<> setChatMuted(QString id, bool muted) override;
    QCoro::Task<> addMembers(QString chatId, QList<QString> userIds) override;
    QCoro::Task<> removeMember(QString chatId, QString userId) override;
    QCoro::Task<> setMemberRole(QString chatId, QString userId, QString role) override;
    QCoro::Task<InternalMessagesPage> internalMessages(QString chatId, std::optional<QString> before) override;
    QCoro::Task<InternalMessage> sendInternalMessage(QString chatId, QString type, QString content,
                                                     std::optional<QString> mediaUrl, std::optional<QString> fileName,
                                                     std::optional<QString> replyToId) override;
    QCoro::Task<InternalMessage> sendInternalImages(QString chatId, QList<QString> urls,
                                                    std::optional<QString> replyToId) override;
    QCoro::Task<> deleteInternalMessage(QString chatId, QString messageId) override;
    QCoro::Task<ReactionResult> reactInternalMessage(QString chatId, QString messageId,
                                                     std::optional<QString> emoji) override;
    QCoro::Task<InternalMessage> sendInternalMessage(QString chatId, QString type, QString content,
                                                     std::optional<QString> mediaUrl, std::optional<QString> fileName,
                                                     std::optional<QString> replyToId,
                                                     QList<QString> mentions) override;
    QCoro::Task<> markInternalChatRead(QString chatId) override;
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
