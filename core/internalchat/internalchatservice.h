#pragma once

#include "internalchatdetail.h"
#include "internalchatsummary.h"
#include "internalmessage.h"
#include "api/apitypes.h"
#include "chat/chatuploader.h"

#include <QCoroTask>

#include <optional>

namespace marovelle {

// Everything the internal chat asks of the service; the list and chat models hold only this, so any other
// implementation can stand in. Every call may throw APIError or CancelledError. Four calls have defaults for
// implementations that cannot offer them: upload progress is never reported, mentions are dropped, several
// images go as one image message with the first address only, and reacting is refused with "Không hỗ trợ".
class InternalChatService : public ChatUploader {
public:
    virtual ~InternalChatService() = default;

    virtual QCoro::Task<QList<InternalChatSummary>> internalChats() = 0;
    virtual QCoro::Task<InternalUnreadSummary> internalUnreadSummary() = 0;
    virtual QCoro::Task<QList<DirectoryUser>> internalDirectory() = 0;
    virtual QCoro::Task<InternalChatDetail> createGroup(QString name, QList<QString> memberIds) = 0;
    // The existing direct chat with that colleague, or a new one.
    virtual QCoro::Task<InternalChatDetail> openDirectChat(QString userId) = 0;
    virtual QCoro::Task<InternalChatDetail> internalChatDetail(QString id) = 0;
    virtual QCoro::Task<InternalChatDetail> renameChat(QString id, QString name) = 0;
    virtual QCoro::Task<> setChatMuted(QString id, bool muted) = 0;
    virtual QCoro::Task<> addMembers(QString chatId, QList<QString> userIds) = 0;
    virtual QCoro::Task<> removeMember(QString chatId, QString userId) = 0;
    virtual QCoro::Task<> setMemberRole(QString chatId, QString userId, QString role) = 0;
    // The newest page without a cursor, else the page of messages older than the cursor message.
    virtual QCoro::Task<InternalMessagesPage> internalMessages(QString chatId, std::optional<QString> before) = 0;
    virtual QCoro::Task<InternalMessage> sendInternalMessage(QString chatId, QString type, QString content,
                                                             std::optional<QString> mediaUrl,
                                                             std::optional<QString> fileName,
                                                             std::optional<QString> replyToId) = 0;
    virtual QCoro::Task<InternalMessage> sendInternalImages(QString chatId, QList<QString> urls,
                                                            std::optional<QString> replyToId);
    virtual QCoro::Task<> deleteInternalMessage(QString chatId, QString messageId) = 0;
    // No emoji still asks; the service decides what a choice adds or takes away.
    virtual QCoro::Task<ReactionResult> reactInternalMessage(QString chatId, QString messageId,
                                                             std::optional<QString> emoji);
    virtual QCoro::Task<InternalMessage> sendInternalMessage(QString chatId, QString type, QString content,
                                                             std::optional<QString> mediaUrl,
                                                             std::optional<QString> fileName,
                                                             std::optional<QString> replyToId,
                                                             QList<QString> mentions);
    virtual QCoro::Task<> markInternalChatRead(QString chatId) = 0;
};

} // namespace marovelle
