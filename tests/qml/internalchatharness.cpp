/*
 * Real chat view models talk over HTTP to a fake service whose data sits in one in-memory store.
 * The constructor seeds that store and puts a wrapper in front of its changing routes and the
 * directory; the wrapper looks up the shared failure and hold tables for each request, so a test
 * can switch behaviour while models are live. Helpers that build chats and messages write to the
 * store directly and make no request, while opening a chat or reading its members goes through the
 * API client. Models handed to QML stay owned here, and their work runs in one cancel scope that
 * the destructor ends first.
 */
#include "internalchatharness.h"

#include "../testsupport.h"
#include "api/apiclient.h"
#include "internalchat/apiinternalchatservice.h"
#include "internalchat/clipboardpictures.h"
#include "internalchat/internalchatlistviewmodel.h"
#include "internalchat/internalchatviewmodel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

using namespace Qt::StringLiterals;
using namespace marovelle;
using marovelle::fakes::FakeReply;
using marovelle::fakes::InternalChatStore;
using marovelle::fakes::RecordedRequest;

namespace {

class FixedTokens final : public AuthTokenProvider {
public:
    QCoro::Task<std::optional<QString>> idToken() override { co_return std::optional<QString>(u"token-lan"_s); }
};

QString key(const QString& method, const QString& path)
{
    return method + u' ' + path;
}

} // namespace

InternalChatHarness::InternalChatHarness(QObject* parent)
    : QObject(parent), m_failures(std::make_shared<QHash<QString, FakeReply>>()),
      m_held(std::make_shared<QSet<QString>>())
{
    m_service.start();
    // The store comes before the wrapped routes below. Since the newest route answers, installing
    // it after them would let its own routes reply and leave fail() and hold() without effect.
    m_store = InternalChatStore::install(m_service, u"u-lan"_s);
    const QList<DirectoryUser> people{
        {u"u-lan"_s, u"Lan"_s, u"lan@tiembanh.vn"_s, std::nullopt},
        {u"u-an"_s, u"Nguyễn An"_s, u"an@tiembanh.vn"_s, std::nullopt},
        {u"u-binh"_s, u"Trần Bình"_s, u"binh@tiembanh.vn"_s, std::nullopt},
        {u"u-chi"_s, u"Lê Chi"_s, std::nullopt, std::nullopt},
        {u"u-dung"_s, u"Phạm Dũng"_s, std::nullopt, std::nullopt},
        {u"u-em"_s, u"Võ Em"_s, std::nullopt, std::nullopt},
        {u"u-giang"_s, u"Đỗ Giang"_s, std::nullopt, std::nullopt},
        {u"u-hoa"_s, u"Mai Hoa"_s, std::nullopt, std::nullopt},
    };
    for (const DirectoryUser& person : people)
        m_store->addUser(u"ws-own"_s, person);

    // The routes a test may fail or hold answer through the harness first (the newest route answers).
    const auto route = [this](const QByteArray& method, const QString& pattern, auto member) {
        const QString name = key(QString::fromLatin1(method), pattern);
        m_service.onRequest(method, pattern, [store = m_store, member, name, failures = m_failures, held = m_held,
                                              gate = m_gate](const RecordedRequest& request) {
            // A scripted failure replaces the call to the store, so a failed send or rename
            // changes nothing there. Without an entry the store's method runs and its reply is
            // used.
            FakeReply reply = failures->contains(name) ? failures->value(name) : std::invoke(member, *store, request);
            // Holding is decided after the reply is made: the store has already applied a held
            // request although the client still waits. A route that is both failed and held
            // delivers its failure late.
            return held->contains(name) ? reply.heldBy(gate) : reply;
        });
    };
    route("GET", u"/api/internal-chats/directory"_s, &InternalChatStore::directory);
    route("POST", u"/api/internal-chats"_s, &InternalChatStore::create);
    route("PATCH", u"/api/internal-chats/*"_s, &InternalChatStore::rename);
    route("PUT", u"/api/internal-chats/*/mute"_s, &InternalChatStore::mute);
    route("POST", u"/api/internal-chats/*/members"_s, &InternalChatStore::addMembers);
    route("DELETE", u"/api/internal-chats/*/members/*"_s, &InternalChatStore::removeMember);
    route("PATCH", u"/api/internal-chats/*/members/*"_s, &InternalChatStore::setRole);
    route("POST", u"/api/internal-chats/*/messages"_s, &InternalChatStore::send);
    route("PUT", u"/api/internal-chats/*/messages/*/reactions"_s, &InternalChatStore::react);
    route("PUT", u"/internal-storage/*"_s, &InternalChatStore::storeUpload);

    m_api = std::make_unique<APIClient>(m_service.baseUrl(), std::make_shared<FixedTokens>(), m_network);
    m_api->setWorkspace(u"ws-own"_s);
    m_chats = std::make_shared<APIInternalChatService>(*m_api);
}

InternalChatHarness::~InternalChatHarness()
{
    // The work is cancelled before the gate opens, so replies let go here meet work that has
    // already been told to stop. Row models are cleared before the chat models because setChat()
    // gave them plain pointers to those.
    m_work.cancel();
    m_gate.release();
    m_list.reset();
    m_rows.clear();
    m_models.clear();
}

QString InternalChatHarness::makeChat(const QString& type, const QString& name, const QStringList& members,
                                      const QStringList& admins)
{
    QList<QPair<QString, QString>> roles;
    // Roles follow `members`; an id that stands only in `admins` adds nobody. With members u-lan
    // and u-an and admins u-an, Lan becomes "member" and An "admin".
    for (const QString& member : members)
        roles.append({member, admins.contains(member) ? u"admin"_s : u"member"_s});
    return m_store->addChat(u"ws-own"_s, type, name.isEmpty() ? std::nullopt : std::optional<QString>(name), roles);
}

QString InternalChatHarness::post(const QString& chatId, const QString& senderId, const QString& content,
                                  const QStringList& mentions)
{
    return m_store->post(chatId, senderId, content, mentions).id;
}

QString InternalChatHarness::add(const QString& chatId, const QVariantMap& fields)
{
    // Keeps "not given" apart from "given": a missing key or a null becomes nullopt, not an empty
    // string.
    const auto text = [](const QVariant& value) {
        return value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt;
    };
    InternalMessage m;
    m.senderId = text(fields.value(u"senderId"_s));
    // The default holds only when the key is missing; a type given by the test is taken as it is,
    // even an unusual one.
    m.type = fields.value(u"type"_s, u"text"_s).toString();
    m.content = fields.value(u"content"_s).toString();
    m.mediaUrl = text(fields.value(u"mediaUrl"_s));
    // The contains() checks here and below let a test pass an empty list or false on purpose,
    // while a field it leaves out keeps the message's own default.
    if (fields.contains(u"mediaUrls"_s))
        m.mediaUrls = fields.value(u"mediaUrls"_s).toStringList();
    m.fileName = text(fields.value(u"fileName"_s));
    if (fields.contains(u"replyTo"_s)) {
        const QVariantMap reply = fields.value(u"replyTo"_s).toMap();
        // `deleted` has three states in a reply: left out gives nullopt, otherwise the true or
        // false that the map holds.
        m.replyTo = InternalMessage::Reply{text(reply.value(u"messageId"_s)), text(reply.value(u"senderId"_s)),
                                           text(reply.value(u"preview"_s)),
                                           reply.contains(u"deleted"_s) ? std::optional<bool>(reply.value(u"deleted"_s).toBool()) : std::nullopt};
    }
    if (fields.contains(u"deleted"_s))
        m.deleted = fields.value(u"deleted"_s).toBool();
    if (fields.contains(u"reactions"_s)) {
        QList<InternalMessage::Reaction> reactions;
        for (const QVariant& entry : fields.value(u"reactions"_s).toList()) {
            const QVariantMap r = entry.toMap();
            reactions.append({r.value(u"emoji"_s).toString(), r.value(u"userIds"_s).toStringList()});
        }
        m.reactions = reactions;
    }
    if (fields.contains(u"mentions"_s)) {
        QList<InternalMessage::Mention> mentions;
        for (const QVariant& entry : fields.value(u"mentions"_s).toList()) {
            const QVariantMap r = entry.toMap();
            mentions.append({r.value(u"userId"_s).toString(), r.value(u"name"_s).toString()});
        }
        m.mentions = mentions;
    }
    return m_store->add(chatId, std::move(m)).id;
}

// Each call builds another model, even for a chat that is already open, and it lives as long as
// the harness. With `load` false a test can look at the model before its messages are fetched.
InternalChatViewModel* InternalChatHarness::open(const QString& chatId, bool load)
{
    InternalChatSummary row;
    // A fallback for a chat that the list does not return, such as one Lan is not in: the model
    // then gets a group row with nothing but its id.
    row.id = chatId;
    row.type = u"group"_s;
    for (const InternalChatSummary& chat : testing::await(m_chats->internalChats())) {
        if (chat.id == chatId)
            row = chat;
    }
    auto model = std::make_unique<InternalChatViewModel>(row, m_chats, u"u-lan"_s);
    // An object without a parent that an invokable method returns would otherwise pass to the QML
    // engine, whose garbage collector could delete what the unique_ptr also deletes.
    QQmlEngine::setObjectOwnership(model.get(), QQmlEngine::CppOwnership);
    // Work started by user actions goes into the harness's scope, so it can be cancelled at
    // teardown. The launcher keeps `this`, which is valid because the destructor clears the
    // models.
    model->setLauncher([this](std::function<QCoro::Task<>()> work) { launch(std::move(work)); });
    if (load)
        testing::await(model->load());
    m_models.push_back(std::move(model));
    return m_models.back().get();
}

void InternalChatHarness::addColleague(const QString& userId, const QString& name)
{
    m_store->addUser(u"ws-own"_s, {userId, name, std::nullopt, std::nullopt});
}

InternalMessageRowModel* InternalChatHarness::rows(InternalChatViewModel* chat)
{
    auto rows = std::make_unique<InternalMessageRowModel>();
    QQmlEngine::setObjectOwnership(rows.get(), QQmlEngine::CppOwnership);
    rows->setChat(chat);
    m_rows.push_back(std::move(rows));
    return m_rows.back().get();
}

// One list model serves the whole harness: later calls reload it and return the same pointer, so
// bindings made to it stay good.
InternalChatListViewModel* InternalChatHarness::chatList()
{
    if (!m_list) {
        m_list = std::make_unique<InternalChatListViewModel>(m_chats, nullptr, std::nullopt);
        QQmlEngine::setObjectOwnership(m_list.get(), QQmlEngine::CppOwnership);
    }
    testing::await(m_list->reload());
    return m_list.get();
}

void InternalChatHarness::launch(std::function<QCoro::Task<>()> work)
{
    m_work.launch(std::move(work));
}

bool InternalChatHarness::settle(InternalChatViewModel* chat)
{
    // The condition also holds before anything has started, so the send or upload must be under
    // way when this is called.
    return testing::spinUntil([chat] { return !chat->sending()->isSending() && !chat->sending()->isUploading(); });
}

// The path has to be spelled like a pattern registered in the constructor, for only those handlers
// read the table. A second call for the same route replaces its first failure.
void InternalChatHarness::fail(const QString& method, const QString& path, int status, const QString& message)
{
    const QString name = key(method, path);
    if (status == 0) {
        m_failures->remove(name);
        return;
    }
    const QByteArray body = QJsonDocument(QJsonObject{{u"message"_s, message}}).toJson(QJsonDocument::Compact);
    m_failures->insert(name, FakeReply::json(status, body));
}

void InternalChatHarness::hold(const QString& method, const QString& path)
{
    m_held->insert(key(method, path));
}

// Opens every held route at once and leaves scripted failures in place. The names are cleared
// before the gate opens, so a request that follows a released reply is no longer marked as held.
void InternalChatHarness::release()
{
    m_held->clear();
    m_gate.release();
}

int InternalChatHarness::requestCount(const QString& method, const QString& path) const
{
    return int(m_service.requestsTo(method.toLatin1(), path).size());
}

QString InternalChatHarness::lastBody(const QString& method, const QString& path) const
{
    const QList<RecordedRequest> requests = m_service.requestsTo(method.toLatin1(), path);
    // A null string stands for no such request; otherwise the newest request's body is returned.
    return requests.isEmpty() ? QString() : QString::fromUtf8(requests.last().body);
}

bool InternalChatHarness::waitForRequests(const QString& method, const QString& path, int count)
{
    return m_service.waitForRequestsTo(method.toLatin1(), path, count);
}

QStringList InternalChatHarness::memberIds(const QString& chatId) const
{
    QStringList ids;
    try {
        // The ids are read through the API as Lan, so the service's access rules apply. The
        // exception of a refused or failed request ends as an empty list instead of reaching QML.
        const InternalChatDetail detail = testing::await(m_chats->internalChatDetail(chatId));
        for (const InternalChatMember& member : detail.members)
            ids.append(member.userId);
    } catch (const std::exception&) {
        // Lan is no member any more: no list.
    }
    return ids;
}

QString InternalChatHarness::lastMessageType(const QString& chatId) const
{
    const QList<InternalMessage> messages = m_store->messagesOf(chatId);
    return messages.isEmpty() ? QString() : messages.last().type;
}

void InternalChatHarness::setClipboardPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // A new QImage of a given size has uninitialised pixels; the fill makes the picture the same
    // in every run.
    picture.fill(QColor(0x34, 0xc7, 0x59));
    QGuiApplication::clipboard()->setImage(picture);
}

void InternalChatHarness::setClipboardFiles(const QStringList& paths)
{
    auto* content = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    content->setUrls(urls);
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(content);
}

void InternalChatHarness::setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString InternalChatHarness::clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

QSize InternalChatHarness::clipboardPictureSize()
{
    const QMimeData* content = QGuiApplication::clipboard()->mimeData();
    // Without a picture the result is the default QSize, which is invalid (-1 by -1) and so
    // differs from any real picture's size.
    if (!content || !content->hasImage())
        return {};
    return qvariant_cast<QImage>(content->imageData()).size();
}

int InternalChatHarness::copiesEnded()
{
    return ClipboardPictures::copiesEnded();
}

QString InternalChatHarness::pictureFile(const QString& name, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(0xff, 0x95, 0x00));
    const QString path = m_folder.filePath(name);
    // With no format passed, Qt picks one from the file name's suffix, so `name` needs one such as
    // ".png". The same name again overwrites the earlier file, and the folder goes with the
    // harness.
    picture.save(path);
    return path;
}
