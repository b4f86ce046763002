/*
 * Declares the internal chat service that works through an API client, and the factory that hands
 * it out behind the InternalChatService interface. The class derives from the APIChatUploads
 * template instantiated on that interface, so one object answers both the uploads inherited from
 * there and the chat calls overridden here. It adds no data members and inherits its constructors,
 * so the state it uses sits in the base.
 */
#pragma once

#include "internalchatservice.h"
#include "chat/apichatuploads.h"

#include <memory>

namespace marovelle {

class APIClient;
// Named only as a reference in this header, so a forward declaration is enough; the source file
// includes the full type before it calls api() on it.
class WorkspaceContext;

// The internal chat service over the one API client: the endpoints of internalchatendpoints.h and the
// upload both chats share. Offers every call, so none of the interface's defaults applies.
class APIInternalChatService final : public APIChatUploads<InternalChatService> {
public:
    using APIChatUploads::APIChatUploads;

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
    // Both overloads of this name are declared in this class. Declaring just one would hide the
    // other from calls made through APIInternalChatService itself.
    QCoro::Task<InternalMessage> sendInternalMessage(QString chatId, QString type, QString content,
                                                     std::optional<QString> mediaUrl, std::optional<QString> fileName,
                                                     std::optional<QString> replyToId) override;
    QCoro::Task<InternalMessage> sendInternalImages(QString chatId, QList<QString> urls,
                                                    std::optional<QString> replyToId) override;
    QCoro::Task<> deleteInternalMessage(QString chatId, QString messageId) override;
    QCoro::Task<ReactionResult> reactInternalMessage(QString chatId, QString messageId,
                                                     std::optional<QString> emoji) override;
    // Differs from the shorter overload only by the trailing mentions, which have no default
    // value, so the argument count alone decides which one runs.
    QCoro::Task<InternalMessage> sendInternalMessage(QString chatId, QString type, QString content,
                                                     std::optional<QString> mediaUrl, std::optional<QString> fileName,
                                                     std::optional<QString> replyToId,
                                                     QList<QString> mentions) override;
    QCoro::Task<> markInternalChatRead(QString chatId) override;
};

// The service the feature's screens use: this one, over the workspace's API client.
std::unique_ptr<InternalChatService> makeInternalChatService(WorkspaceContext& context);

} // namespace marovelle
