#pragma once

#include "internalchat/internalchatservice.h"
#include "heldcalls.h"

namespace marovelle::fakes {

// One call to the in-memory InternalChatService, with its arguments.
struct InternalChatServiceCall {
    // The overload of sendInternalMessage with mentions is the exception: it is recorded as
    // "sendInternalMessageMentioning".
    QString operation; // the name of the InternalChatService function
    QString chatId;
    QString messageId;
    QString userId;
    QString name;
    QString role;
    QString type;
    QString content;
    // Set by setChatMuted alone. In a record of another operation, false is just the default and
    // says nothing about the chat.
    bool muted = false;
    // Filled by createGroup, addMembers, sendInternalImages and the mentioning send.
    QList<QString> ids; // member, user, mention ids or image addresses
    // The optional fields keep "not passed" apart from "passed as an empty string", which a plain
    // QString compared by value would blur.
    std::optional<QString> before;
    std::optional<QString> mediaUrl;
    // The name attached to a sent message; filename below, with a small n, belongs to an upload.
    std::optional<QString> fileName;
    std::optional<QString> replyToId;
    std::optional<QString> emoji;
    // From here on the fields describe an upload. Only uploadImage deals with such arguments, so
    // they stay empty in the records of the other operations.
    QByteArray data;
    QString filename;
    QString mimeType;
    ProgressHandler progress;
};

// An InternalChatService in memory for view-model tests: each call held until the test answers it
// (heldcalls.h). Offers every operation, so none of the interface's defaults applies.
class MemoryInternalChatService final : public InternalChatService,
                                        public HeldCalls<MemoryInternalChatService, InternalChatServiceCall> {
public:
    using Call = InternalChatServiceCall;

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
    // Picked by argument count: six arguments select the overload above, seven this one, even if
    // the seventh is an empty list.
    QCoro::Task<InternalMessage> sendInternalMessage(QString chatId, QString type, QString content,
                                                     std::optional<QString> mediaUrl, std::optional<QString> fileName,
                                                     std::optional<QString> replyToId,
                                                     QList<QString> mentions) override;
    QCoro::Task<> markInternalChatRead(QString chatId) override;
    QCoro::Task<UploadResult> uploadImage(QByteArray data, QString filename, QString mimeType,
                                          ProgressHandler progress) override;
};

} // namespace marovelle::fakes
