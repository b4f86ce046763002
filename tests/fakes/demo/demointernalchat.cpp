#include "demointernalchat.h"

#include "fakes/internalchatstore.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace marovelle::fakes {

void DemoInternalChat::install(FakeService& service)
{
    const auto store = InternalChatStore::install(service, u"u-lan"_s, InternalChatStore::Uploads::Skip);
    const QString shop = u"ws-own"_s;
    store->addUser(shop, {u"u-lan"_s, u"Nguyễn Thị Lan"_s, u"lan@tiembanh.vn"_s, std::nullopt});
    store->addUser(shop, {u"u-minh"_s, u"Trần Văn Minh"_s, u"minh@tiembanh.vn"_s, std::nullopt});
    store->addUser(shop, {u"u-thu"_s, u"Lê Thu"_s, u"thu@tiembanh.vn"_s, std::nullopt});
    store->addUser(shop, {u"u-dung"_s, u"Đặng Dũng"_s, u"dung.kho@tiembanh.vn"_s, std::nullopt});

    const QDate today = QDate::currentDate();
    // Seeded messages are one a minute from the time `next` was set to.
    QDateTime next;
    store->setClock([&next] { return next = next.addSecs(60); });
    auto notice = [&store](const QString& chat, const QString& action, const QString& actor,
                           const QList<QString>& targets, const QString& text) {
        InternalMessage message;
        message.type = u"system"_s;
        message.content = text;
        message.system = InternalMessage::SystemInfo{action, actor, targets};
        store->add(chat, message);
    };

    const QString team = store->addChat(shop, u"group"_s, u"Cả tiệm"_s,
                                        {{u"u-lan"_s, u"admin"_s}, {u"u-minh"_s, u"member"_s},
                                         {u"u-thu"_s, u"member"_s}, {u"u-dung"_s, u"member"_s}});
    // Two days of history before today's messages: more than the first page holds, so the chat offers its
    // older messages, and the group's notices between the talk.
    next = QDateTime(today.addDays(-2), QTime(8, 30)).toUTC();
    notice(team, u"created"_s, u"u-lan"_s, {}, u"Nguyễn Thị Lan đã tạo nhóm “Cả tiệm”"_s);
    notice(team, u"members_added"_s, u"u-lan"_s, {u"u-minh"_s, u"u-thu"_s},
           u"Nguyễn Thị Lan đã thêm Trần Văn Minh và Lê Thu vào nhóm"_s);
    store->post(team, u"u-lan"_s, u"Nhóm chung của tiệm, mọi người trao đổi công việc ở đây nhé"_s);
    store->post(team, u"u-minh"_s, u"Dạ chị"_s);
    store->post(team, u"u-thu"_s, u"Em chào cả nhà ạ"_s);
    store->post(team, u"u-lan"_s, u"Từ tuần sau tiệm mở cửa từ 6 giờ sáng"_s);
    store->post(team, u"u-minh"_s, u"Em vào ca sáng thứ Hai, Tư, Sáu ạ"_s);
    store->post(team, u"u-thu"_s, u"Em nhận ca chiều ạ"_s);
    next = QDateTime(today.addDays(-1), QTime(9, 0)).toUTC();
    notice(team, u"members_added"_s, u"u-lan"_s, {u"u-dung"_s}, u"Nguyễn Thị Lan đã thêm Đặng Dũng vào nhóm"_s);
    store->post(team, u"u-dung"_s, u"Chào chị, chào mọi người. Em lo kho ạ"_s);
    store->post(team, u"u-dung"_s, u"Hôm nay nhập thêm 20 bao bột mì"_s);
    store->post(team, u"u-lan"_s, u"Cảm ơn Dũng, nhớ xem hạn sử dụng nhé"_s);
    store->post(team, u"u-minh"_s, u"Khách đặt 3 bánh kem sinh nhật cho thứ Bảy"_s);
    store->post(team, u"u-thu"_s, u"Em ghi vào sổ đơn rồi ạ"_s);
    store->post(team, u"u-lan"_s, u"Bánh kem dâu bán chạy quá, mai làm thêm 10 cái"_s);
    // Today's messages are a few hours old (or from midnight on, early in the day), so the list reads "today".
    next = std::max(QDateTime::currentDateTimeUtc().addSecs(-3 * 3600), QDateTime(today, QTime(0, 0)).toUTC());
    store->post(team, u"u-lan"_s, u"Chào cả nhà, tuần này mình chạy khuyến mãi bánh kem dâu nhé!"_s);
    // A one-off reminder of Thu's that fired this morning and has nothing left to fire.
    InternalReminder meeting;
    meeting.createdBy = u"u-thu"_s;
    meeting.title = u"Họp đầu tháng"_s;
    meeting.description = u"Chốt lịch ca và doanh số tháng trước"_s;
    // Fired already: just after midnight "this morning" has not come yet, so at most a minute ago.
    meeting.firstAt = std::min(next.addSecs(60), QDateTime::currentDateTimeUtc().addSecs(-60));
    meeting.repeatRule = ReminderRepeat::once();
    meeting.enabled = true;
    store->fire(team, store->addReminder(team, meeting).id);
    store->post(team, u"u-minh"_s, u"Dạ chị, em in tờ rơi luôn ạ"_s);
    store->markRead(team, u"u-lan"_s);
    store->post(team, u"u-dung"_s, u"Kho còn 12 hộp dâu tây, đủ cho hai ngày"_s);
    store->post(team, u"u-thu"_s, u"@Nguyễn Thị Lan chị duyệt giúp em mẫu tờ rơi với"_s, {u"u-lan"_s});
    store->post(team, u"u-minh"_s, u"Chiều nay em giao 5 đơn ở Phố Huế"_s);

    const QString minh = store->addChat(shop, u"direct"_s, std::nullopt, {{u"u-lan"_s, u"member"_s}, {u"u-minh"_s, u"member"_s}});
    store->post(minh, u"u-lan"_s, u"Minh ơi, mai em vào ca sớm được không?"_s);
    store->post(minh, u"u-minh"_s, u"Dạ được chị"_s);
    store->post(minh, u"u-minh"_s, u"Em tới lúc 6 giờ nhé"_s);

    const QString thu = store->addChat(shop, u"direct"_s, std::nullopt, {{u"u-lan"_s, u"member"_s}, {u"u-thu"_s, u"member"_s}});
    store->post(thu, u"u-thu"_s, u"Chị ơi em gửi bảng chấm công tháng này"_s);
    store->setMuted(thu, u"u-lan"_s, true);

    // Later messages (the member's own and the service's events) carry the time they are sent.
    store->setClock([] { return QDateTime::currentDateTimeUtc(); });

    // Lan's weekly stock check on Saturdays at 17:00 and Minh's daily flour order at 8:00, both running.
    const QDateTime now = QDateTime::currentDateTime();
    QDateTime saturday(now.date().addDays(-(now.date().dayOfWeek() % 7) - 1), QTime(17, 0));
    InternalReminder stock;
    stock.createdBy = u"u-lan"_s;
    stock.title = u"Kiểm kho cuối tuần"_s;
    stock.firstAt = saturday.toUTC();
    stock.repeatRule = ReminderRepeat{u"week"_s, 1, {6}};
    stock.enabled = true;
    store->addReminder(team, stock);
    InternalReminder flour;
    flour.createdBy = u"u-minh"_s;
    flour.title = u"Đặt bột mì"_s;
    flour.description = u"Gọi nhà cung cấp trước 9 giờ"_s;
    flour.firstAt = QDateTime(now.date().addDays(-10), QTime(8, 0)).toUTC();
    flour.repeatRule = ReminderRepeat{u"day"_s, 1, {}};
    flour.endsAt = QDateTime(now.date().addDays(60), QTime(23, 59, 59)).toUTC();
    flour.enabled = true;
    store->addReminder(team, flour);
}

} // namespace marovelle::fakes
