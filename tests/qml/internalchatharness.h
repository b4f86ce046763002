#pragma once

#include "fakes/fakeservice.h"
#include "fakes/internalchatstore.h"
#include "foundation/cancellation.h"
#include "internalchat/internalchatlistviewmodel.h"
#include "internalchat/internalchatviewmodel.h"
#include "internalchat/internalmessagerowmodel.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QTemporaryDir>
#include <QQmlEngine>

#include <memory>
#include <vector>

namespace marovelle {
class APIClient;
class APIInternalChatService;
} // namespace marovelle

// The internal chat of the workspace "ws-own" on the fake service for the chat's pieces under test, signed
// in as "u-lan" (Lan). The directory holds Lan and seven colleagues: "u-an" Nguyễn An (an@tiembanh.vn),
// "u-binh" Trần Bình, "u-chi" Lê Chi, "u-dung" Phạm Dũng, "u-em" Võ Em, "u-giang" Đỗ Giang, "u-hoa" Mai Hoa.
// Chat models are real, over the API client; a route can be made to fail or to wait for a release.
class InternalChatHarness : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit InternalChatHarness(QObject* parent = nullptr);
    ~InternalChatHarness() override;

    // A chat ("group" or "direct"; an empty name is none) of `members` (Lan included when listed), with the
    // roles "admin" for those in `admins` and "member" otherwise; returns its id.
    Q_INVOKABLE QString makeChat(const QString& type, const QString& name, const QStringList& members,
                                 const QStringList& admins);
    // A text from a member, mentioning the user ids; returns the message id.
    Q_INVOKABLE QString post(const QString& chatId, const QString& senderId, const QString& content,
                             const QStringList& mentions = {});
    // Any message, from a map of its fields: senderId, type, content, mediaUrl, mediaUrls, fileName,
    // replyTo ({messageId, senderId, preview, deleted}), deleted, reactions ([{emoji, userIds}]), mentions
    // ([{userId, name}]); returns its id.
    Q_INVOKABLE QString add(const QString& chatId, const QVariantMap& fields);
    // The chat's model as the list screen makes it, for the chat's list row; loaded when asked.
    Q_INVOKABLE marovelle::InternalChatViewModel* open(const QString& chatId, bool load = true);
    // The chat's messages as the chat screen lists them: with the roles of each row (day, run, menu).
    Q_INVOKABLE marovelle::InternalMessageRowModel* rows(marovelle::InternalChatViewModel* chat);
    // The workspace's chat list model, reloaded.
    Q_INVOKABLE marovelle::InternalChatListViewModel* chatList();
    // Runs the event loop until the model has no send running and no upload.
    Q_INVOKABLE bool settle(marovelle::InternalChatViewModel* chat);

    // The method and path (with "*") answer with this status and {"message": message} from now on; status 0
    // answers as the store does again.
    Q_INVOKABLE void fail(const QString& method, const QString& path, int status, const QString& message);
    // Replies to the method and path wait until release().
    Q_INVOKABLE void hold(const QString& method, const QString& path);
    Q_INVOKABLE void release();
    Q_INVOKABLE int requestCount(const QString& method, const QString& path) const;
    Q_INVOKABLE QString lastBody(const QString& method, const QString& path) const;
    Q_INVOKABLE bool waitForRequests(const QString& method, const QString& path, int count);
    // The user ids of a chat's members on the service.
    Q_INVOKABLE QStringList memberIds(const QString& chatId) const;
    // The type of the chat's newest message on the service.
    Q_INVOKABLE QString lastMessageType(const QString& chatId) const;

    // The system clipboard: a picture of this size, files, text; and what it holds.
    Q_INVOKABLE static void setClipboardPicture(int width, int height);
    Q_INVOKABLE static void setClipboardFiles(const QStringList& paths);
    Q_INVOKABLE static void setClipboardText(const QString& text);
    Q_INVOKABLE static QString clipboardText();
    Q_INVOKABLE static QSize clipboardPictureSize();
    // Copies of message pictures ended so far ("Sao chép ảnh").
    Q_INVOKABLE static int copiesEnded();
    // A picture file in a folder of the harness; returns its path.
    Q_INVOKABLE QString pictureFile(const QString& name, int width, int height);

private:

    // Where the models' user work runs (the session's scope in the app): it ends with the harness, before
    // the API client it uses goes.
    void launch(std::function<QCoro::Task<>()> work);

    marovelle::fakes::FakeService m_service;
    QNetworkAccessManager m_network;
    std::shared_ptr<marovelle::fakes::InternalChatStore> m_store;
    std::unique_ptr<marovelle::APIClient> m_api;
    std::shared_ptr<marovelle::APIInternalChatService> m_chats;
    std::vector<std::unique_ptr<marovelle::InternalChatViewModel>> m_models;
    std::vector<std::unique_ptr<marovelle::InternalMessageRowModel>> m_rows;
    std::unique_ptr<marovelle::InternalChatListViewModel> m_list;
    std::shared_ptr<QHash<QString, marovelle::fakes::FakeReply>> m_failures;
    marovelle::fakes::ReplyGate m_gate;
    std::shared_ptr<QSet<QString>> m_held;
    QTemporaryDir m_folder;
    marovelle::CancelScope m_work;
};
