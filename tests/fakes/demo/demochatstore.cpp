/*
 * Keeps a small inbox in memory and answers the chat endpoints from it, so that what a client
 * sends, renames or deletes shows up in later reads. The constructor seeds the chats, install()
 * binds each route to a member function, and the handlers look up the chat by workspace and id
 * before touching it. New messages go through append(), which also refreshes the preview the list
 * shows. Uploaded files live in m_files, which the picture and file messages point to. The
 * application side can drive the store too, through customerWrites() and customerRenamed().
 */
#include "demochatstore.h"

#include "fakes/fakeservice.h"
#include "formatting/textfolding.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QUrlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

namespace {

QByteArray compact(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

FakeReply notFound()
{
    return FakeReply::json(404, R"({"message":"Không tìm thấy"})");
}

// Times of the seed, counted back from now so that the inbox reads "today" and "yesterday".
QString minutesAgo(int minutes)
{
    return QDateTime::currentDateTimeUtc().addSecs(-qint64(minutes) * 60).toString(Qt::ISODate);
}

// Keeps milliseconds, unlike the seed's times, so that messages sent in quick succession still
// carry different times.
QString now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// Has no id, conversation or status yet; append() fills those in. Zero minutes means now.
QJsonObject text(const QString& sender, const QString& content, int minutes)
{
    return {{u"sender_type"_s, sender}, {u"content"_s, content}, {u"message_type"_s, u"text"_s},
            {u"created_at"_s, minutesAgo(minutes)}};
}

// A cake drawn in a few shapes: a picture the service serves itself, with no text (and so no fonts).
QByteArray cakePicture()
{
    QImage image(480, 360, QImage::Format_RGB32);
    image.fill(QColor(255, 240, 245));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 200, 215));
    painter.drawRoundedRect(110, 170, 260, 120, 24, 24);
    painter.setBrush(QColor(255, 250, 250));
    painter.drawRoundedRect(140, 110, 200, 80, 20, 20);
    painter.setBrush(QColor(220, 40, 70));
    // Five circles, at x = 170, 205, 240, 275 and 310, along the top edge of the upper layer.
    for (int x = 170; x <= 310; x += 35)
        painter.drawEllipse(QPoint(x, 105), 13, 13);
    // Painting has to finish before the image is read for saving.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Each handler holds a reference to the store, so it lives as long as the routes do, even if the
// caller drops the returned pointer. That pointer is for acting on the same chats from outside the
// HTTP routes.
std::shared_ptr<DemoChatStore> DemoChatStore::install(FakeService& service)
{
    auto store = std::make_shared<DemoChatStore>(service.baseUrl());
    // The handlers are const and non-const members, whose pointer types differ, hence the auto
    // parameter; std::invoke calls either kind. This outer lambda captures by reference, which is
    // fine because it is used only within install(), while the inner one outlives it and copies
    // what it needs.
    const auto route = [&](const QByteArray& method, const QString& pattern, auto member) {
        service.onRequest(method, pattern, [store, member](const RecordedRequest& request) {
            return std::invoke(member, *store, request);
        });
    };
    route("GET", u"/api/conversations"_s, &DemoChatStore::list);
    route("GET", u"/api/conversations/*"_s, &DemoChatStore::conversation);
    route("GET", u"/api/conversations/*/messages"_s, &DemoChatStore::messages);
    route("POST", u"/api/conversations/*/messages"_s, &DemoChatStore::send);
    route("POST", u"/api/conversations/*/messages/*/react"_s, &DemoChatStore::react);
    route("POST", u"/api/conversations/*/read"_s, &DemoChatStore::read);
    route("PATCH", u"/api/conversations/*/status"_s, &DemoChatStore::setStatus);
    route("DELETE", u"/api/conversations/*/messages/*"_s, &DemoChatStore::deleteMessage);
    route("PATCH", u"/api/conversations/*/contact-name"_s, &DemoChatStore::rename);
    route("POST", u"/api/upload/presign"_s, &DemoChatStore::presign);
    route("PUT", u"/demo-storage/*"_s, &DemoChatStore::store);
    route("GET", u"/demo-media/*"_s, &DemoChatStore::media);
    return store;
}

// Looks only in "ws-own". The id must not be empty: a chat without customer_id reads as an empty
// string and would match.
QJsonArray DemoChatStore::conversationsOf(const QString& customerId) const
{
    QJsonArray found;
    for (const auto& chat : m_chats) {
        if (chat->workspaceId == u"ws-own"_s && chat->conversation.value(u"customer_id"_s).toString() == customerId)
            found.append(chat->conversation);
    }
    return found;
}

// Carries a name changed in the customer register over to all of that customer's chats. It does
// not call m_contactRenamed, so the change is not reported back to where it came from. As with
// conversationsOf(), the id must not be empty.
void DemoChatStore::customerRenamed(const QString& customerId, const QString& name)
{
    for (const auto& chat : m_chats) {
        if (chat->workspaceId == u"ws-own"_s && chat->conversation.value(u"customer_id"_s).toString() == customerId)
            chat->conversation.insert(u"contact_name"_s, name);
    }
}

// Lets a customer write the next of four lines and returns the id of the chat it landed in, or an
// empty string if no chat qualifies. The first match in the order the chats were added wins, so
// the messages keep going to the same chat until its status changes. Bank notices ("casso") are
// passed over, since nobody writes there.
QString DemoChatStore::customerWrites()
{
    static const QStringList lines{u"Shop ơi, bánh kem dâu còn không ạ?"_s, u"Mình muốn đặt thêm 2 hộp bánh quy"_s,
                                   u"Chiều nay giao được không shop?"_s, u"Cảm ơn shop nhiều nha!"_s};
    for (const auto& chat : m_chats) {
        if (chat->workspaceId != u"ws-own"_s || chat->conversation.value(u"status"_s) != u"open"_s
            || chat->conversation.value(u"channel_type"_s) == u"casso"_s)
            continue;
        // The turn moves on only when a chat was found. The remainder wraps it round: turn 3 takes
        // the last line and turn 4 the first again.
        const int turn = m_customerTurn++;
        append(*chat, text(u"contact"_s, lines.at(turn % lines.size()), 0));
        chat->conversation.insert(u"unread_count"_s, chat->conversation.value(u"unread_count"_s).toInt() + 1);
        return chat->conversation.value(u"id"_s).toString();
    }
    return {};
}

// m_files is ready before the body runs, which seed() needs because it stores files and asks for
// their addresses.
DemoChatStore::DemoChatStore(QUrl base) : m_files(std::move(base), u"/demo-storage/"_s, u"/demo-media/"_s)
{
    seed();
}

// The chat lives on the heap, so the returned reference stays valid when later calls make m_chats
// grow; seed() holds several of them at once.
DemoChatStore::Chat& DemoChatStore::add(const QString& workspaceId, QJsonObject conversation)
{
    auto chat = std::make_shared<Chat>();
    chat->workspaceId = workspaceId;
    chat->conversation = std::move(conversation);
    m_chats.append(chat);
    return *chat;
}

// Completes a message, stores it and makes it the chat's preview. The number comes from one
// counter for the whole store, so message ids are unique across chats, and an id already in the
// message is replaced. Whichever message is appended last becomes the preview, whatever its
// created_at says. The returned reference points into the list and should be used before the list
// changes again.
QJsonObject& DemoChatStore::append(Chat& chat, QJsonObject message)
{
    const QString conversationId = chat.conversation.value(u"id"_s).toString();
    message.insert(u"id"_s, u"m-"_s + QString::number(m_nextId++));
    message.insert(u"conversation_id"_s, conversationId);
    // A message just sent brings its own "sent" and keeps it; seeded agent messages count as
    // delivered. Contact messages get no status.
    if (!message.contains(u"status"_s) && message.value(u"sender_type"_s) == u"agent"_s)
        message.insert(u"status"_s, u"delivered"_s);
    chat.conversation.insert(u"last_message"_s, message.value(u"content"_s));
    chat.conversation.insert(u"last_message_type"_s, message.value(u"message_type"_s));
    chat.conversation.insert(u"last_message_at"_s, message.value(u"created_at"_s));
    chat.messages.append(message);
    return chat.messages.last();
}

// Fills "ws-own" with twelve chats covering different channels, statuses and message types, and
// "ws-team" with one. Times are relative to the moment of seeding.
void DemoChatStore::seed()
{
    m_files.put(u"banh-kem-dau"_s, "image/png", cakePicture());
    const QString own = u"ws-own"_s;
    const auto conversation = [](const char* id, const char* channel, const QString& channelName,
                                 std::optional<QString> name, const char* status, int unread) {
        QJsonObject c{{u"id"_s, QString::fromLatin1(id)},
                      {u"status"_s, QString::fromLatin1(status)},
                      {u"channel_id"_s, u"ch-"_s + QString::fromLatin1(channel)},
                      {u"channel_type"_s, QString::fromLatin1(channel)},
                      {u"channel_name"_s, channelName},
                      {u"contact_id"_s, u"ct-"_s + QString::fromLatin1(id)},
                      {u"contact_is_group"_s, false},
                      {u"unread_count"_s, unread}};
        // A nameless contact leaves the key out altogether instead of sending an empty name.
        if (name)
            c.insert(u"contact_name"_s, *name);
        return c;
    };

    // A long chat, so that older pages load, with a picture, a reply, reactions and an order.
    Chat& hoa = add(own, conversation("c-hoa", "zalo_oa", u"Zalo OA Tiệm Bánh Lan"_s, u"Trần Thị Hoa"_s, "open", 2));
    hoa.conversation.insert(u"contact_phone"_s, u"0912345678"_s);
    // The register's newest customer: her record lists this conversation, and her orders are this chat's.
    hoa.conversation.insert(u"customer_id"_s, u"cus-040"_s);
    // Even numbers are the contact's, odd ones the agent's, 24 each. They run 50 minutes apart,
    // from 3000 minutes ago (i = 0) to 650 (i = 47), and so stay older than the picture at 120.
    for (int i = 0; i < 48; ++i) {
        const bool mine = i % 2 == 1;
        append(hoa, text(mine ? u"agent"_s : u"contact"_s,
                         mine ? u"Dạ shop ghi nhận ạ (%1)"_s.arg(i) : u"Chị hỏi thêm chút nha (%1)"_s.arg(i),
                         3000 - i * 50));
    }
    // For a picture the address is both the content and media_url.
    QJsonObject picture = text(u"contact"_s, m_files.urlOf(u"banh-kem-dau"_s), 120);
    picture.insert(u"message_type"_s, u"image"_s);
    picture.insert(u"media_url"_s, m_files.urlOf(u"banh-kem-dau"_s));
    append(hoa, picture);
    QJsonObject reply = text(u"agent"_s, u"Dạ mẫu này shop làm được ạ, size 20cm giá 350.000đ"_s, 100);
    // A reply carries its own preview text and sender name instead of the id of the quoted
    // message; send() builds the same two keys.
    reply.insert(u"metadata"_s, QJsonObject{{u"reply_to_preview"_s, u"[Hình ảnh]"_s},
                                            {u"reply_to_sender_name"_s, u"Trần Thị Hoa"_s}});
    reply.insert(u"reactions"_s, QJsonArray{QJsonObject{{u"icon"_s, u"/-heart"_s}, {u"reactor_name"_s, u"Trần Thị Hoa"_s}},
                                            QJsonObject{{u"icon"_s, u"/-strong"_s}, {u"reactor_name"_s, u"Bạn"_s}}});
    append(hoa, reply);
    QJsonObject order = text(u"agent"_s, u"Đơn hàng #DH1024: 1 bánh kem dâu 20cm, giao 17h chiều mai"_s, 90);
    order.insert(u"metadata"_s, QJsonObject{{u"order"_s, QJsonObject{{u"id"_s, u"o-1024"_s}, {u"order_number"_s, u"DH1024"_s}}}});
    append(hoa, order);
    append(hoa, text(u"contact"_s, u"Ok em, chị chuyển khoản luôn nha"_s, 12));
    append(hoa, text(u"contact"_s, u"Bánh kem dâu còn không em?"_s, 5));

    Chat& minh = add(own, conversation("c-minh", "facebook", u"Fanpage Tiệm Bánh Lan"_s, u"Lê Minh"_s, "pending", 1));
    append(minh, text(u"contact"_s, u"Shop gửi giúp mình bảng giá bánh sinh nhật nhé"_s, 400));
    QJsonObject file = text(u"agent"_s, u"bang-gia-2024.pdf"_s, 390);
    file.insert(u"message_type"_s, u"file"_s);
    // Uses the key under which the PDF is put at the end of this block; the two must stay the same
    // for the file to open.
    file.insert(u"media_url"_s, m_files.urlOf(u"bang-gia"_s));
    append(minh, file);
    append(minh, text(u"contact"_s, u"Cảm ơn shop, mình xem rồi báo lại"_s, 30));
    m_files.put(u"bang-gia"_s, "application/pdf", "%PDF-1.4\n% bảng giá\n");

    Chat& tuan = add(own, conversation("c-tuan", "zalo_personal", u"Zalo Lan"_s, u"Phạm Anh Tuấn"_s, "open", 0));
    append(tuan, text(u"contact"_s, u"Chiều nay shop có mở cửa không?"_s, 700));
    QJsonObject call = text(u"contact"_s, u"Cuộc gọi thoại 2 phút"_s, 690);
    call.insert(u"message_type"_s, u"call"_s);
    append(tuan, call);
    append(tuan, text(u"agent"_s, u"Dạ shop mở đến 21h ạ"_s, 680));

    Chat& bank = add(own, conversation("c-casso", "casso", u"Casso"_s, u"Thông báo chuyển khoản"_s, "open", 1));
    for (const auto& [amount, minutes] : {std::pair{350000, 11}, std::pair{120000, 1500}}) {
        QJsonObject notice = text(u"contact"_s, u"Nhận %1đ - ND: TRAN THI HOA DH1024"_s.arg(amount), minutes);
        // The amount is repeated here as a number, so a reader need not parse it out of the text.
        notice.insert(u"metadata"_s, QJsonObject{{u"bank_tx"_s, QJsonObject{{u"amount"_s, amount}}}});
        append(bank, notice);
    }

    Chat& group = add(own, conversation("c-si-hn", "telegram", u"Telegram Tiệm Bánh Lan"_s,
                                        u"Nhóm khách sỉ Hà Nội"_s, "open", 3));
    // For a group, contact_name is the group's own name, so each message names its writer in the
    // metadata.
    group.conversation.insert(u"contact_is_group"_s, true);
    for (const auto& [who, what, minutes] :
         {std::tuple{u"Chị Mai"_s, u"Tuần này shop nhận sỉ bánh mì hoa cúc không?"_s, 60},
          std::tuple{u"Anh Dũng"_s, u"Mình lấy 50 hộp bánh quy bơ nhé"_s, 45},
          std::tuple{u"Chị Mai"_s, u"Giao trước thứ 6 được không shop?"_s, 20}}) {
        QJsonObject m = text(u"contact"_s, what, minutes);
        m.insert(u"metadata"_s, QJsonObject{{u"sender_name"_s, who}});
        append(group, m);
    }

    // Chats that need no special messages, one row each. Adding a row is enough to add a chat, as
    // long as its id is new.
    const struct {
        const char* id;
        const char* channel;
        QString channelName;
        std::optional<QString> name;
        const char* status;
        int unread;
        QString last;
        int minutes;
    } simple[] = {
        {"c-linh", "whatsapp", u"WhatsApp Business"_s, u"Ngô Thuỳ Linh"_s, "resolved", 0,
         u"Bánh ngon lắm, cảm ơn shop!"_s, 1600},
        {"c-hoamai", "email", u"Email đặt hàng"_s, u"Công ty TNHH Hoa Mai"_s, "pending", 0,
         u"Báo giá 200 hộp bánh trung thu cho công ty"_s, 2000},
        {"c-web", "webchat", u"Website tiembanhlan.vn"_s, std::nullopt, "open", 2, u"Cho mình hỏi giờ giao hàng"_s,
         50},
        {"c-khanh", "facebook", u"Fanpage Tiệm Bánh Lan"_s, u"Đỗ Khánh"_s, "resolved", 0,
         u"Đã nhận bánh, cảm ơn shop"_s, 4000},
        {"c-thu", "zalo_oa", u"Zalo OA Tiệm Bánh Lan"_s, u"Vũ Minh Thư"_s, "open", 0, u"Dạ em cảm ơn chị"_s, 240},
        {"c-nam", "telegram", u"Telegram Tiệm Bánh Lan"_s, u"Hoàng Nam"_s, "pending", 2,
         u"Shop có bánh không đường không?"_s, 75},
        {"c-quynh", "whatsapp_personal", u"WhatsApp Lan"_s, u"Bùi Quỳnh"_s, "resolved", 0, u"Hẹn shop lần sau nhé"_s,
         5000},
    };
    for (const auto& s : simple) {
        Chat& chat = add(own, conversation(s.id, s.channel, s.channelName, s.name, s.status, s.unread));
        // Only "c-web" has no name; the phone number gives it something to be recognised and
        // searched by.
        if (!s.name)
            chat.conversation.insert(u"contact_phone"_s, u"0987654321"_s);
        // A greeting goes in five minutes before the last message, so the chat with 50 minutes
        // gets one at 55. The last message is the contact's if anything is unread, otherwise the
        // agent's.
        append(chat, text(u"contact"_s, u"Chào shop"_s, s.minutes + 5));
        append(chat, text(s.unread > 0 ? u"contact"_s : u"agent"_s, s.last, s.minutes));
    }

    // Has its own workspace, so it appears only to requests made for "ws-team", and the functions
    // that act on "ws-own" pass over it.
    Chat& team = add(u"ws-team"_s, conversation("c-phohue", "facebook", u"Fanpage Phố Huế"_s, u"Nguyễn Văn Bình"_s,
                                                "open", 1));
    append(team, text(u"contact"_s, u"Cửa hàng còn bánh bao không?"_s, 15));
}

// Both workspace and id must match, so a chat of the other workspace is not found rather than
// shown. The id is segment 3 in all the conversation routes, counted as in
// "/api/conversations/<id>" with the empty part before the first slash as 0.
const DemoChatStore::Chat* DemoChatStore::chatFor(const RecordedRequest& request) const
{
    const QString id = request.pathSegment(3);
    const QString workspace = request.workspaceId();
    for (const auto& chat : m_chats) {
        if (chat->workspaceId == workspace && chat->conversation.value(u"id"_s).toString() == id)
            return chat.get();
    }
    return nullptr;
}

// Reuses the const lookup. as_const picks that overload, without which this function would call
// itself for ever, and the cast is allowed because the stored chats are not const.
DemoChatStore::Chat* DemoChatStore::chatFor(const RecordedRequest& request)
{
    return const_cast<Chat*>(std::as_const(*this).chatFor(request));
}

// Filters, sorts and only then cuts out the page, so "total" counts all matches and not just the
// rows returned.
FakeReply DemoChatStore::list(const RecordedRequest& request) const
{
    const QString workspace = request.workspaceId();
    // A missing or unreadable number converts to 0, which becomes page 1 here and a limit of 1
    // below. A limit above 100 is cut to 100.
    const int page = std::max(1, request.queryValue(u"page"_s).toInt());
    const int limit = std::clamp(request.queryValue(u"limit"_s).toInt(), 1, 100);
    const QString status = request.queryValue(u"status"_s);
    const QString search = request.queryValue(u"search"_s).trimmed();
    QList<QJsonObject> rows;
    for (const auto& chat : m_chats) {
        const QJsonObject& c = chat->conversation;
        if (chat->workspaceId != workspace || (!status.isEmpty() && c.value(u"status"_s).toString() != status))
            continue;
        // Name, phone and last message are searched as one string; the spaces keep the end of one
        // from running into the start of the next.
        const QString haystack = c.value(u"contact_name"_s).toString() + u' ' + c.value(u"contact_phone"_s).toString() +
                                 u' ' + c.value(u"last_message"_s).toString();
        if (!search.isEmpty() && !containsFolded(haystack, search)) // case and accents aside, as the service searches
            continue;
        rows.append(c);
    }
    // The times are UTC in ISO form, so comparing them as text orders them by time, to the second.
    // Equal times keep the order in which the chats were added. Only the copied rows are sorted,
    // not m_chats.
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(u"last_message_at"_s).toString() > b.value(u"last_message_at"_s).toString();
    });
    QJsonArray data;
    // With 12 matches and a limit of 5, page 2 gives rows 5 to 9 and page 3 rows 10 and 11. A page
    // past the end gives an empty list with the same total. Widening before the multiplication
    // keeps a huge page number from overflowing int.
    for (qsizetype i = qsizetype(page - 1) * limit; i < rows.size() && data.size() < limit; ++i)
        data.append(rows[i]);
    return FakeReply::json(compact({{u"data"_s, data}, {u"total"_s, int(rows.size())}, {u"page"_s, page},
                                    {u"limit"_s, limit}}));
}

FakeReply DemoChatStore::conversation(const RecordedRequest& request) const
{
    const Chat* chat = chatFor(request);
    return chat ? FakeReply::json(compact(chat->conversation)) : notFound();
}

FakeReply DemoChatStore::messages(const RecordedRequest& request) const
{
    const Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    const int page = std::max(1, request.queryValue(u"page"_s).toInt());
    const int limit = std::clamp(request.queryValue(u"limit"_s).toInt(), 1, 100);
    QJsonArray data; // newest first
    // Messages are stored in the order they were appended, so paging walks back from the end. The
    // 53 seeded messages of "c-hoa" with a limit of 20 give indexes 52 to 33 on page 1, 32 to 13
    // on page 2 and 12 to 0 on page 3.
    for (qsizetype i = chat->messages.size() - 1 - qsizetype(page - 1) * limit; i >= 0 && data.size() < limit; --i)
        data.append(chat->messages[i]);
    return FakeReply::json(compact({{u"data"_s, data}, {u"total"_s, int(chat->messages.size())}, {u"page"_s, page},
                                    {u"limit"_s, limit}}));
}

// Stores the message as the agent's and answers with the stored copy, id included. A missing type
// counts as text, and missing content becomes an empty string.
FakeReply DemoChatStore::send(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    const QJsonObject body = request.jsonBody();
    QJsonObject message{{u"sender_type"_s, u"agent"_s},
                        {u"content"_s, body.value(u"content"_s).toString()},
                        {u"message_type"_s, body.value(u"message_type"_s).toString(u"text"_s)},
                        {u"status"_s, u"sent"_s},
                        {u"created_at"_s, now()}};
    if (body.contains(u"media_url"_s))
        message.insert(u"media_url"_s, body.value(u"media_url"_s));
    const QString replyTo = body.value(u"reply_to_message_id"_s).toString();
    // An empty or unknown reply id matches nothing, and the message is then stored without a
    // quote.
    for (const QJsonObject& earlier : chat->messages) {
        if (replyTo.isEmpty() || earlier.value(u"id"_s).toString() != replyTo)
            continue;
        const bool mine = earlier.value(u"sender_type"_s) == u"agent"_s;
        const QString type = earlier.value(u"message_type"_s).toString();
        message.insert(u"metadata"_s,
                       QJsonObject{{u"reply_to_preview"_s, type == u"text"_s    ? earlier.value(u"content"_s).toString()
                                                           : type == u"image"_s ? u"[Hình ảnh]"_s
                                                                                : u"[Tệp đính kèm]"_s},
                                   {u"reply_to_sender_name"_s,
                                    mine ? u"Bạn"_s : chat->conversation.value(u"contact_name"_s).toString()}});
    }
    return FakeReply::json(compact(append(*chat, message)));
}

// Keeps at most one reaction of the user, under the name "Bạn", and leaves those of others alone.
// Sending the same icon again takes it back; another icon replaces it. On the seeded reply, which
// has the user's "/-strong", sending "/-heart" swaps it, and sending "/-heart" once more leaves
// only the customer's.
FakeReply DemoChatStore::react(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    const QString messageId = request.pathSegment(5);
    const QString icon = request.jsonBody().value(u"icon"_s).toString();
    for (QJsonObject& message : chat->messages) {
        if (message.value(u"id"_s).toString() != messageId)
            continue;
        QJsonArray reactions = message.value(u"reactions"_s).toArray();
        bool same = false;
        for (qsizetype i = 0; i < reactions.size(); ++i) {
            if (reactions[i].toObject().value(u"reactor_name"_s) == u"Bạn"_s) {
                // Compared before the removal, because afterwards this index holds the next
                // reaction or none. The break is needed for the same reason.
                same = reactions[i].toObject().value(u"icon"_s).toString() == icon;
                reactions.removeAt(i);
                break;
            }
        }
        if (!same)
            reactions.append(QJsonObject{{u"icon"_s, icon}, {u"reactor_name"_s, u"Bạn"_s}});
        // toArray() gave a copy, so the changed list has to be put back into the message.
        message.insert(u"reactions"_s, reactions);
        return FakeReply::json(compact({{u"reactions"_s, reactions}}));
    }
    return notFound();
}

FakeReply DemoChatStore::read(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    chat->conversation.insert(u"unread_count"_s, 0);
    return FakeReply::empty(204);
}

// Accepts three values and answers 400 to anything else, a missing status included, leaving the
// chat unchanged. The stored value also steers the list's filter and the choice of chat in
// customerWrites().
FakeReply DemoChatStore::setStatus(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    const QString status = request.jsonBody().value(u"status"_s).toString();
    if (status != u"open"_s && status != u"pending"_s && status != u"resolved"_s)
        return FakeReply::json(400, R"({"message":"Trạng thái không hợp lệ"})");
    chat->conversation.insert(u"status"_s, status);
    return FakeReply::empty(204);
}

FakeReply DemoChatStore::deleteMessage(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    const QString messageId = request.pathSegment(5);
    // The number removed decides the answer, so deleting the same message twice gives 204 and then
    // 404.
    const auto removed = chat->messages.removeIf(
        [&](const QJsonObject& m) { return m.value(u"id"_s).toString() == messageId; });
    return removed ? FakeReply::empty(204) : notFound();
}

FakeReply DemoChatStore::rename(const RecordedRequest& request)
{
    Chat* chat = chatFor(request);
    if (!chat)
        return notFound();
    // Trims the ends and collapses inner runs of whitespace, so a name made only of spaces counts
    // as empty and is refused.
    const QString name = request.jsonBody().value(u"name"_s).toString().simplified();
    if (name.isEmpty())
        return FakeReply::json(400, R"({"message":"Tên không được để trống"})");
    chat->conversation.insert(u"contact_name"_s, name);
    const QString customerId = chat->conversation.value(u"customer_id"_s).toString();
    // Tells whoever set the callback, with the channel type, so that the customer's record can
    // follow. Chats without a customer are skipped. The new name is stored first, so a callback
    // that reads this store already sees it.
    if (!customerId.isEmpty() && m_contactRenamed)
        m_contactRenamed(customerId, chat->conversation.value(u"channel_type"_s).toString(), name);
    return FakeReply::json(compact({{u"contact_name"_s, name}}));
}

FakeReply DemoChatStore::presign(const RecordedRequest& request)
{
    // Takes its number from the message counter, so every upload gets a key of its own; message
    // ids then simply skip that number.
    return m_files.presign(request, u"up-"_s + QString::number(m_nextId++));
}

FakeReply DemoChatStore::store(const RecordedRequest& request)
{
    return m_files.store(request);
}

FakeReply DemoChatStore::media(const RecordedRequest& request) const
{
    return m_files.serve(request);
}

} // namespace marovelle::fakes
