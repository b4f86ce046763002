/*
 * Runs a fake shop service and realtime gateway for a bench, filled with chats, orders, customers
 * and pictures that follow from the sizes given. start() comes first: it builds the lists that the
 * request handlers then filter and page. Generated messages are not stored but worked out from
 * their index whenever asked for, so the replies and the texts from chatTexts() agree. burst()
 * adds live messages on a timer, changes the chat's inbox entry and pushes an event, and
 * resetBursts() takes the chats back to their seeded state. The functions that return string lists
 * give the texts held in the same data, for comparison with what is displayed.
 */
#include "benchservice.h"

#include "demo/democustomers.h"
#include "demo/demoseed.h"
#include "foundation/clock.h"
#include "identity/restidentityclient.h"
#include "realtime/realtimeevent.h"
#include "fakes/memorysecretstore.h"

#include <QBuffer>
#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle::bench {

using fakes::FakeReply;
using fakes::RecordedRequest;

namespace {

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// UTC keeps the text in one fixed form, such as 1970-01-01T00:00:00Z for 0, which list() relies on
// when it compares times as strings.
QString isoTime(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate);
}

// A request without the header gives an empty string, which does not match the shop's id, so the
// handlers treat it like a foreign workspace.
QString workspaceOf(const RecordedRequest& request)
{
    return QString::fromUtf8(request.header("X-Workspace-Id").value_or(QByteArray()));
}

// Texts of a shop's chat, short and long, so that bubbles wrap over one to several lines.
const QStringList& lines()
{
    // Messages pick their text by index modulo the length of this list, and reply previews quote
    // the entry at position 1, so adding, removing or reordering entries changes the generated
    // chats.
    static const QStringList texts{
        u"Dạ vâng ạ"_s,
        u"Shop ơi, bánh kem dâu size 20cm còn không ạ?"_s,
        u"Dạ còn ạ, chị muốn lấy mấy giờ để shop chuẩn bị sẵn cho mình ạ?"_s,
        u"Chiều nay khoảng 5 giờ mình qua lấy nha. Nhớ ghi giúp mình dòng chữ “Chúc mừng sinh nhật mẹ” "
        u"trên mặt bánh, chữ màu hồng, thêm nến số 6 và 0 nhé. Cảm ơn shop nhiều!"_s,
        u"Ok shop"_s,
        u"Dạ shop ghi nhận đơn rồi ạ: 1 bánh kem dâu 20cm, giao 17h, tổng 350.000đ. Chị chuyển khoản giúp "
        u"shop vào số tài khoản trên trang nhé ạ."_s,
    };
    return texts;
}

// The page a list request asks for (from 1) and its length (1 to 100), as the service reads them.
std::pair<int, int> pageAsked(const RecordedRequest& request)
{
    // toInt() gives 0 for a missing or unreadable value, so a request without a page gets page 1
    // and one without a limit gets a single row, not a full page.
    return {std::max(1, request.queryValue(u"page"_s).toInt()),
            std::clamp(request.queryValue(u"limit"_s).toInt(), 1, 100)};
}

} // namespace

// The number is padded to two digits, so 3 gives c-pic-03. start() names the chats through this
// function too, with numbers counted from 1.
QString BenchService::pictureChat(int n)
{
    return u"c-pic-%1"_s.arg(n, 2, 10, QLatin1Char('0'));
}

BenchService::BenchService(Sizes sizes) : m_sizes(sizes)
{
    // Burst intervals are a few milliseconds at high rates, where the default coarse timer's
    // tolerance would distort the rate.
    m_burst.setTimerType(Qt::PreciseTimer);
}

BenchService::~BenchService() = default;

// Returns false, with nothing seeded, if either server fails to start. Call it once: the chat,
// order and customer lists are appended to without being cleared, so a second call would double
// them.
bool BenchService::start()
{
    if (!m_service.start() || !m_gateway.start())
        return false;
    // The try-out's replies first (login, team, orders, customers, …); the routes below replace its chats.
    fakes::DemoSeed::install(m_service, m_identity);

    // Seeded times are counted back from this moment, so it must be set before the first
    // addChat(), which already works out a last message. Lying a minute in the past, it also
    // leaves burst messages newer than the seeded ones.
    m_newest = QDateTime::currentSecsSinceEpoch() - 60;
    // The order of these calls matters: a chat's position decides its age, status, channel and
    // unread count, and the first one added is the newest.
    addChat(cachedChat(0), u"Trần Thị Hoa"_s, m_sizes.cachedMessages, 0);
    addChat(cachedChat(1), u"Lê Minh"_s, m_sizes.cachedMessages, 0);
    addChat(longChat(), u"Nhóm khách sỉ Hà Nội"_s, m_sizes.longMessages, 0);
    // Six text messages come first and the pictures follow as the newest ones, so opening such a
    // chat at its end meets the pictures.
    for (int n = 1; n <= m_sizes.pictureChats; ++n)
        addChat(pictureChat(n), u"Khách ảnh %1"_s.arg(n), 6 + m_sizes.picturesPerChat, m_sizes.picturesPerChat);
    // Tops the inbox up to the wanted number. With seven chats already added the first filler is
    // c-008, and if there are enough chats already the loop adds none.
    for (int n = int(m_chats.size()) + 1; n <= m_sizes.conversations; ++n)
        addChat(u"c-%1"_s.arg(n, 3, 10, QLatin1Char('0')), u"Khách %1"_s.arg(n), 3, 0);

    // The handlers look at the chats when a request arrives, not now, so bursts and read marks
    // show up in later replies.
    m_service.onRequest("GET", u"/api/conversations"_s, [this](const RecordedRequest& r) { return list(r); });
    m_service.onRequest("GET", u"/api/conversations/*"_s, [this](const RecordedRequest& request) {
        Chat* chat = chatFor(request);
        return chat ? FakeReply::json(compact(chat->conversation)) : FakeReply::json(404, "{}");
    });
    m_service.onRequest("GET", u"/api/conversations/*/messages"_s,
                        [this](const RecordedRequest& request) { return messages(request); });
    // Answers 204 for an unknown chat as well. The cleared count lasts until a burst raises it or
    // resetBursts() restores the seeded one.
    m_service.onRequest("POST", u"/api/conversations/*/read"_s, [this](const RecordedRequest& request) {
        if (Chat* chat = chatFor(request))
            chat->conversation.insert(u"unread_count"_s, 0);
        return FakeReply::empty(204);
    });
    m_service.onRequest("GET", u"/bench-media/*"_s, [this](const RecordedRequest& r) { return picture(r); });

    static const QStringList statuses{u"pending"_s, u"paid"_s, u"confirmed"_s, u"preparing"_s, u"completed"_s};
    static const QStringList types{u"pickup"_s, u"delivery"_s, u"dine_in"_s};
    // Orders are made newest first: with 200 of them, n = 0 is DH00200 and n = 199 is DH00001,
    // each ten minutes older than the one before. Totals cycle through nine values, so n = 10
    // gives 35000 * 2 = 70000.
    for (int n = 0; n < m_sizes.orders; ++n) {
        const QJsonObject customer = fakes::DemoCustomers::seededCustomer(n);
        const double total = 35000.0 * (1 + n % 9);
        QJsonObject order{{u"id"_s, u"bench-ord-%1"_s.arg(n + 1)},
                          {u"order_number"_s, u"DH%1"_s.arg(m_sizes.orders - n, 5, 10, QLatin1Char('0'))},
                          {u"status"_s, statuses.at(n % statuses.size())},
                          {u"line_items"_s, QJsonArray{QJsonObject{{u"product_id"_s, u"p-%1"_s.arg(n % 7)},
                                                                   {u"product_name_snapshot"_s, u"Bánh kem dâu 20cm"_s},
                                                                   {u"unit_price_snapshot"_s, total},
                                                                   {u"quantity"_s, 1}}}},
                          {u"subtotal"_s, total},
                          {u"total"_s, total},
                          {u"discount_amount"_s, 0},
                          {u"created_at"_s, isoTime(m_newest - 600LL * n)},
                          {u"order_type"_s, types.at(n % types.size())},
                          {u"customer_id"_s, customer.value(u"id"_s)},
                          {u"customer_name_snapshot"_s, customer.value(u"name"_s)},
                          {u"customer_phone_snapshot"_s, customer.value(u"phone"_s)},
                          {u"payment_code"_s, u"TBL%1"_s.arg(48213 + n)}};
        // Gives a note to the orders at n = 1, 5, 9 and so on, so that rows with and without one
        // are mixed.
        if (n % 4 == 1)
            order.insert(u"note"_s, u"Ít đường, giao trước 11 giờ"_s);
        m_orders.append(order);
    }
    for (int n = 0; n < m_sizes.customers; ++n)
        m_customers.append(fakes::DemoCustomers::seededCustomer(n));
    // The team's chats, in place of the try-out's: each message a minute after the one before, up to now.
    m_internal = fakes::InternalChatStore::install(m_service, u"u-lan"_s, fakes::InternalChatStore::Uploads::Skip);
    const QString shop = u"ws-own"_s;
    const QStringList team{u"u-lan"_s, u"u-minh"_s, u"u-thu"_s};
    m_internal->addUser(shop, {team[0], u"Nguyễn Thị Lan"_s, u"lan@tiembanh.vn"_s, std::nullopt});
    m_internal->addUser(shop, {team[1], u"Trần Văn Minh"_s, u"minh@tiembanh.vn"_s, std::nullopt});
    m_internal->addUser(shop, {team[2], u"Lê Thu"_s, u"thu@tiembanh.vn"_s, std::nullopt});
    // The time sits behind a shared pointer because the lambda's own captures are const, and so
    // that copies of the lambda advance one common time. Each reading of the clock moves it on by
    // a minute.
    auto next = std::make_shared<QDateTime>(QDateTime::fromSecsSinceEpoch(m_newest - 60LL * (m_sizes.longMessages + 10), Qt::UTC));
    m_internal->setClock([next] { return *next = next->addSecs(60); });
    const int counts[3] = {m_sizes.cachedMessages, m_sizes.cachedMessages, m_sizes.longMessages};
    const QString names[3] = {u"Ca sáng"_s, u"Ca chiều"_s, u"Cả tiệm"_s};
    for (int which = 0; which < 3; ++which) {
        const QString id = m_internal->addChat(shop, u"group"_s, names[which],
                                               {{team[0], u"admin"_s}, {team[1], u"member"_s}, {team[2], u"member"_s}});
        QStringList texts;
        for (int index = 0; index < counts[which]; ++index) {
            // Builds the text the way message() does: index 8 takes entry 8 % 6 = 2 and, being
            // divisible by 4, gets " #8" added. The number tells apart messages that share a text.
            const QString text = lines().at(index % lines().size()) + (index % 4 ? QString() : u" #%1"_s.arg(index));
            // The sender changes in short runs: indexes 0 to 2 come from the first member, 3 to 5
            // from the second, 6 from the third, and 7 and 8 from the first again.
            m_internal->post(id, team.at((index / 3 + index / 7) % 3), text);
            texts.append(text);
        }
        // The two lists run in parallel: the texts at a position belong to the chat id at the same
        // position.
        m_internalChats.append(id);
        m_internalTexts.append(texts);
    }

    m_service.onRequest("GET", u"/api/orders"_s, [this](const RecordedRequest& r) { return orders(r); });
    m_service.onRequest("GET", u"/api/customers"_s, [this](const RecordedRequest& r) { return customers(r); });
    // The gateway's address is copied into a fixed reply here, which is why the gateway has to be
    // started beforehand.
    const QJsonObject im{{u"userID"_s, u"u-lan"_s},
                         {u"token"_s, u"bench-gateway-token"_s},
                         {u"wsAddr"_s, m_gateway.address()},
                         {u"platformID"_s, 5},
                         {u"expireTimeSeconds"_s, 86400}};
    m_service.on("GET", u"/api/auth/im"_s, FakeReply::json(compact({{u"im"_s, im}})));

    // The fake keeps every request for tests to look at; a bench has no use for them.
    QObject::connect(&m_service, &fakes::FakeService::requestReceived, &m_service,
                     [this] { QMetaObject::invokeMethod(&m_service, [this] { m_service.clearRequests(); },
                                                        Qt::QueuedConnection); });
    // The clearing set up above is queued, so it runs from the event loop once the code that
    // emitted the signal has returned, not while that code may still be using the recorded
    // request.
    return true;
}

// Signs in with the real client against the fake identity service and hands back the bytes the
// client stored, so that a bench can begin with a saved session. Call it after start(), which
// seeds the login. The result is empty if no session has been stored within the wait.
QByteArray BenchService::savedSession()
{
    fakes::MemorySecretStore keyring;
    RestIdentityClient client(m_identity.config(), m_network, keyring, Clock::system());
    QCoro::waitFor(client.signIn(
        IdentityCredential::emailPassword(fakes::DemoSeed::email(), fakes::DemoSeed::password())));
    // The end of signIn() is not taken as proof that the session has been written, so the key
    // itself is waited for, up to ten seconds.
    waitUntil([&] { return keyring.entries.contains(RestIdentityClient::secretKey()); }, 10000);
    return keyring.entries.value(RestIdentityClient::secretKey());
}

// Needs at least one message, because the inbox entry is filled from index messages - 1. The
// pictures are counted within the messages, not on top of them.
void BenchService::addChat(const QString& id, const QString& name, int messages, int pictures)
{
    auto chat = std::make_shared<Chat>();
    chat->generated = messages;
    chat->pictures = pictures;
    const int order = int(m_chats.size());
    // Position drives the variety: the chat at position 5 is pending (5 % 3 == 2), on facebook
    // (odd) and has 2 unread messages (5 % 4 == 1).
    chat->conversation = QJsonObject{{u"id"_s, id},
                                     {u"status"_s, order % 3 == 2 ? u"pending"_s : u"open"_s},
                                     {u"channel_id"_s, u"ch-zalo"_s},
                                     {u"channel_type"_s, order % 2 ? u"facebook"_s : u"zalo_oa"_s},
                                     {u"channel_name"_s, u"Zalo OA Tiệm Bánh Lan"_s},
                                     {u"contact_id"_s, u"ct-"_s + id},
                                     {u"contact_name"_s, name},
                                     {u"contact_is_group"_s, id == longChat()},
                                     {u"unread_count"_s, order % 4 == 1 ? 2 : 0}};
    // The chat has to be in both containers before message() is called below, since that looks up
    // its position through them to work out the time.
    m_chats.append(chat);
    m_byId.insert(id, chat);
    // In a chat with pictures the last message is a picture, so the inbox entry's text is then the
    // picture's address.
    const QJsonObject last = message(*chat, messages - 1);
    chat->conversation.insert(u"last_message"_s, last.value(u"content"_s));
    chat->conversation.insert(u"last_message_type"_s, last.value(u"message_type"_s));
    chat->conversation.insert(u"last_message_at"_s, last.value(u"created_at"_s));
    // Copied only now, with the last message filled in, because resetBursts() puts this copy back
    // whole.
    chat->seeded = chat->conversation;
}

// Stops a running burst without calling its done callback. It also undoes read marks, since the
// whole inbox entry is replaced.
void BenchService::resetBursts()
{
    m_burst.stop();
    for (const auto& chat : m_chats) {
        chat->appended.clear();
        chat->conversation = chat->seeded;
    }
}

// Works out one generated message from the chat and the index alone, where 0 is the oldest and
// generated - 1 the newest. The same index therefore gives the same message on every request.
// Appended burst messages are not reached through here.
QJsonObject BenchService::message(const Chat& chat, int index) const
{
    const QString conversationId = chat.conversation.value(u"id"_s).toString();
    // Each chat is a minute older than the one added before it, so sorting by last message gives
    // the order in which the chats were added.
    const qsizetype order = m_chats.indexOf(m_byId.value(conversationId));
    const qint64 newest = m_newest - 60 * std::max<qsizetype>(order, 0);
    // With 10 messages, index 9 falls exactly on the chat's newest time and index 0 lies 9 * 180 =
    // 1620 seconds before it.
    const qint64 at = newest - qint64(chat.generated - 1 - index) * 180; // one message every three minutes
    // Indexes 0 to 2 come from the contact, 3 to 5 from the agent, 6 from the contact, 7 and 8
    // from the agent.
    const bool agent = (index / 3 + index / 7) % 2 == 1;                  // runs of one to a few
    QJsonObject m{{u"id"_s, u"%1-m%2"_s.arg(conversationId).arg(index)},
                  {u"conversation_id"_s, conversationId},
                  {u"sender_type"_s, agent ? u"agent"_s : u"contact"_s},
                  {u"content"_s, lines().at(index % lines().size()) + (index % 4 ? QString() : u" #%1"_s.arg(index))},
                  {u"message_type"_s, u"text"_s},
                  {u"created_at"_s, isoTime(at)}};
    if (agent)
        m.insert(u"status"_s, u"delivered"_s);
    // The last messages become pictures, overwriting the text set above: with 10 messages and 4
    // pictures these are indexes 6 to 9.
    if (index >= chat.generated - chat.pictures) {
        // The file name is unique per chat and index. picture() uses it as its cache key, so each
        // message gets its own image.
        const QString url = m_service.baseUrl().toString() + u"/bench-media/%1-%2.jpg"_s.arg(conversationId).arg(index);
        m.insert(u"message_type"_s, u"image"_s);
        m.insert(u"content"_s, url);
        m.insert(u"media_url"_s, url);
    } else if (index % 13 == 5) {
        // Reached at indexes 5, 18, 31 and so on. This case is tested before the reactions, so
        // index 122, which fits both, gets a reply preview and no reaction.
        m.insert(u"metadata"_s, QJsonObject{{u"reply_to_preview"_s, lines().at(1)},
                                            {u"reply_to_sender_name"_s, chat.conversation.value(u"contact_name"_s)}});
    } else if (index % 17 == 3) {
        m.insert(u"reactions"_s, QJsonArray{QJsonObject{{u"icon"_s, u"/-heart"_s}, {u"reactor_name"_s, u"Bạn"_s}}});
    }
    // In a group the contact is the group itself, so each incoming message has to name the person
    // who wrote it.
    if (chat.conversation.value(u"contact_is_group"_s).toBool() && !agent)
        m.insert(u"metadata"_s, QJsonObject{{u"sender_name"_s, index % 2 ? u"Chị Mai"_s : u"Anh Dũng"_s}});
    return m;
}

// Returns null for a foreign workspace or an unknown id. The path starts with a slash, so
// splitting /api/conversations/c-008 gives an empty part first and the id at position 3. The chat
// stays owned by the service's containers, so callers must not delete it.
BenchService::Chat* BenchService::chatFor(const RecordedRequest& request)
{
    if (workspaceOf(request) != u"ws-own"_s)
        return nullptr;
    return m_byId.value(QUrl::fromPercentEncoding(request.path.split('/').value(3))).get();
}

FakeReply BenchService::list(const RecordedRequest& request) const
{
    const auto [page, limit] = pageAsked(request);
    const QString status = request.queryValue(u"status"_s);
    QJsonArray data;
    int total = 0;
    if (workspaceOf(request) == u"ws-own"_s) {
        QList<const Chat*> rows;
        for (const auto& chat : m_chats) {
            if (status.isEmpty() || chat->conversation.value(u"status"_s).toString() == status)
                rows.append(chat.get());
        }
        // The times can be compared as text because the ISO form runs from year to second in fixed
        // widths. The stable sort keeps chats with equal times in the order they were added.
        std::stable_sort(rows.begin(), rows.end(), [](const Chat* a, const Chat* b) {
            return a->conversation.value(u"last_message_at"_s).toString()
                   > b->conversation.value(u"last_message_at"_s).toString();
        });
        // Counted after the status filter but before paging, so it is the full number of matches,
        // not the length of the page.
        total = int(rows.size());
        // Page 2 with a limit of 30 starts at row 30. A page past the end gives empty data with
        // the total still filled in.
        for (qsizetype i = qsizetype(page - 1) * limit; i < rows.size() && data.size() < limit; ++i)
            data.append(rows[i]->conversation);
    }
    return FakeReply::json(compact({{u"data"_s, data}, {u"total"_s, total}, {u"page"_s, page}, {u"limit"_s, limit}}));
}

FakeReply BenchService::messages(const RecordedRequest& request) const
{
    // chatFor() is not const because the read handler changes the chat it returns; here the chat
    // is only read.
    const Chat* chat = const_cast<BenchService*>(this)->chatFor(request);
    if (!chat)
        return FakeReply::json(404, R"({"message":"Không tìm thấy"})");
    const auto [page, limit] = pageAsked(request);
    const qsizetype total = chat->generated + chat->appended.size();
    QJsonArray data; // newest first
    // Burst messages continue the index after the generated ones. With 200 generated and 5
    // appended, page 1 of 50 runs from 204 down to 155, taking 204 to 200 from the appended list,
    // and page 2 starts at 154. Each new message therefore shifts the pages by one.
    for (qsizetype i = total - 1 - qsizetype(page - 1) * limit; i >= 0 && data.size() < limit; --i)
        data.append(i >= chat->generated ? chat->appended.at(i - chat->generated) : message(*chat, int(i)));
    return FakeReply::json(compact({{u"data"_s, data}, {u"total"_s, int(total)}, {u"page"_s, page},
                                    {u"limit"_s, limit}}));
}

// Draws a picture on the first request for its name and answers later requests from the cache, so
// the cost of drawing and encoding falls only on the first. A name that belongs to no message gets
// a picture too.
FakeReply BenchService::picture(const RecordedRequest& request)
{
    const QString name = QUrl::fromPercentEncoding(request.path.split('/').value(2));
    // This refers to the cache entry itself, so what the buffer writes below is kept for the next
    // request without a separate store.
    QByteArray& bytes = m_pictures[name];
    if (bytes.isEmpty()) {
        // A phone photo's size, drawn differently for every address so that no two decode alike.
        const size_t seed = qHash(name);
        QImage image(1280, 960, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(int(seed % 360), 60, 240));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 12; ++i) {
            painter.setBrush(QColor::fromHsv(int((seed / (i + 1)) % 360), 160, 200));
            painter.setPen(Qt::NoPen);
            // The last two arguments are radii, growing from 60 by 50 to 170 by 138, and the
            // shifted seed gives each ellipse its own centre.
            painter.drawEllipse(QPoint(int((seed >> i) % 1280), int((seed >> (i + 3)) % 960)), 60 + 10 * i, 50 + 8 * i);
        }
        // Drawing has to be finished before the image is encoded.
        painter.end();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 85);
    }
    FakeReply reply{200, bytes, {}, 0, FakeReply::Behaviour::Respond};
    reply.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("image/jpeg")});
    return reply;
}

// Rows come in the order the chats were added, which is also the order of list() until a burst
// moves a chat up. The texts are the current ones, so a burst changes them.
QStringList BenchService::inboxRows() const
{
    QStringList rows;
    for (const auto& chat : m_chats)
        rows.append(chat->conversation.value(u"contact_name"_s).toString() + u'\n'
                    + chat->conversation.value(u"last_message"_s).toString());
    return rows;
}

// Lists the texts oldest first, the reverse of messages(), and leaves out burst messages. A
// picture gives its address, and an unknown id gives an empty list.
QStringList BenchService::chatTexts(const QString& conversationId) const
{
    QStringList texts;
    if (const std::shared_ptr<Chat> chat = m_byId.value(conversationId)) {
        for (int index = 0; index < chat->generated; ++index)
            texts.append(message(*chat, index).value(u"content"_s).toString());
    }
    return texts;
}

// Two lines per order, newest order first. The total is written in plain digits without grouping,
// so 70000 becomes "70000 đ".
QStringList BenchService::orderRows() const
{
    QStringList rows;
    for (const QJsonObject& order : m_orders)
        rows.append(order.value(u"order_number"_s).toString() + u" · "_s + order.value(u"customer_name_snapshot"_s).toString()
                    + u'\n' + order.value(u"customer_phone_snapshot"_s).toString() + u" · "_s
                    + QString::number(order.value(u"total"_s).toDouble(), 'f', 0) + u" đ"_s);
    return rows;
}

QStringList BenchService::customerRows() const
{
    QStringList rows;
    for (const QJsonObject& customer : m_customers)
        rows.append(customer.value(u"name"_s).toString() + u'\n' + customer.value(u"phone"_s).toString());
    return rows;
}

FakeReply BenchService::orders(const RecordedRequest& request) const
{
    const auto [page, limit] = pageAsked(request);
    const QString status = request.queryValue(u"status"_s);
    QJsonArray slice;
    int total = 0;
    if (workspaceOf(request) == u"ws-own"_s) {
        for (const QJsonObject& order : m_orders) {
            if (!status.isEmpty() && order.value(u"status"_s).toString() != status)
                continue;
            // Takes only the matches that belong to the page, such as numbers 20 to 39 for page 2
            // with a limit of 20. The loop still runs to the end, because the total must count
            // every match.
            if (total >= (page - 1) * limit && slice.size() < limit)
                slice.append(order);
            ++total;
        }
    }
    return FakeReply::json(compact({{u"orders"_s, slice}, {u"total"_s, total}}));
}

FakeReply BenchService::customers(const RecordedRequest& request) const
{
    const auto [page, limit] = pageAsked(request);
    QJsonArray data;
    // A foreign workspace counts as having no customers, which also keeps the loop below from
    // running.
    const int total = workspaceOf(request) == u"ws-own"_s ? int(m_customers.size()) : 0;
    for (int i = (page - 1) * limit; i < total && data.size() < limit; ++i)
        data.append(m_customers.at(i));
    return FakeReply::json(
        compact({{u"data"_s, data}, {u"total"_s, total}, {u"page"_s, page}, {u"limit"_s, limit}}));
}

// burst() numbers its messages from 1 and takes their text from here, so a caller can tell what
// the nth one will say. The first is the list's second entry.
QString BenchService::burstText(int n)
{
    return lines().at(n % lines().size());
}

// Sends count messages into one chat, then calls done once. For an unknown chat or a count below
// 1, done is called at once, before this returns. Message ids start from new1 in every burst, so
// call resetBursts() before another burst into the same chat, or ids will repeat.
void BenchService::burst(const QString& conversationId, int count, int perSecond, std::function<void()> done)
{
    const std::shared_ptr<Chat> chat = m_byId.value(conversationId);
    if (!chat || count <= 0) {
        done();
        return;
    }
    // Drops the handler of an earlier burst, which would otherwise run on the same timer. If that
    // burst was unfinished, its done is not called.
    m_burst.disconnect();
    // Whole milliseconds make the rate approximate: 60 per second gives 16 ms, in fact 62.5. A
    // rate above 1000 gives 0, which fires as often as the event loop allows.
    m_burst.setInterval(1000 / std::max(perSecond, 1));
    auto sent = std::make_shared<int>(0);
    QObject::connect(&m_burst, &QTimer::timeout, &m_service, [this, chat, count, sent, done, conversationId] {
        const int n = ++*sent;
        const QJsonObject m{{u"id"_s, u"%1-new%2"_s.arg(conversationId).arg(n)},
                            {u"conversation_id"_s, conversationId},
                            {u"sender_type"_s, u"contact"_s},
                            {u"content"_s, burstText(n)},
                            {u"message_type"_s, u"text"_s},
                            {u"created_at"_s, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
                            {u"metadata"_s, QJsonObject{{u"sender_name"_s, u"Chị Mai"_s}}}};
        // The chat is updated before the event goes out, so a client that reacts by fetching finds
        // the new message and inbox entry.
        chat->appended.append(m);
        chat->conversation.insert(u"last_message"_s, m.value(u"content"_s));
        chat->conversation.insert(u"last_message_at"_s, m.value(u"created_at"_s));
        chat->conversation.insert(u"unread_count"_s, chat->conversation.value(u"unread_count"_s).toInt() + 1);
        // The event carries only the conversation's id; the text has to be fetched through the
        // routes.
        m_gateway.push({fakes::FakeGateway::event(
            u"message:new"_s, RealtimeEvent::groupForRoom(u"ws-own"_s),
            compact({{u"conversation_id"_s, conversationId}}))});
        if (n >= count) {
            // Stopping comes before done() so that done may start the next burst; stopping
            // afterwards would halt that one.
            m_burst.stop();
            done();
        }
    });
    m_burst.start();
}

} // namespace marovelle::bench
