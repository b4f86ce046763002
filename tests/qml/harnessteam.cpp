/*
 * Fills the fake team store with members, groups, labels and an invitation for one workspace, and
 * gives tests the invite link and the clipboard. serveTeam must run before setNextInviteUrl has
 * any effect, because it creates the store in m_team.
 */
#include "sessionharness.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace Qt::StringLiterals;
using marovelle::fakes::TeamStore;

// In ws-own Lan is in the admin group and userManages changes nothing. In another workspace she is
// in sales, and in the managers' group as well if userManages is set.
void SessionHarness::serveTeam(const QString& workspaceId, bool userManages)
{
    const bool owned = workspaceId == u"ws-own"_s;
    const QJsonObject vip{{u"all_customers"_s, false}, {u"label_ids"_s, QJsonArray{u"lb-b"_s}},
                          {u"customer_ids"_s, QJsonArray{}}};
    // Minh's group g-gone isn't among the groups below, so screens meet a member who refers to a
    // group they can't look up.
    QJsonObject minh = TeamStore::member(u"m-2"_s, u"u-minh"_s, u"minh@tiembanh.vn"_s, u"Trần Văn Minh"_s,
                                         QJsonArray{u"g-sales"_s, u"g-gone"_s},
                                         QJsonArray{u"inbox:reply"_s, u"legacy:slug"_s});
    // His own scope names label lb-c and one customer, unlike the sales group's, which names lb-b,
    // so a test can tell the two apart.
    minh.insert(u"data_scope"_s, QJsonObject{{u"all_customers"_s, false},
                                             {u"label_ids"_s, QJsonArray{u"lb-c"_s}},
                                             {u"customer_ids"_s, QJsonArray{u"c-7"_s}}});
    QJsonArray lanGroups{owned ? u"g-admin"_s : u"g-sales"_s};
    if (!owned && userManages)
        lanGroups.append(u"g-managers"_s);
    QJsonArray members{TeamStore::member(u"m-1"_s, u"u-lan"_s, u"lan@tiembanh.vn"_s, u"Nguyễn Thị Lan"_s, lanGroups,
                                         QJsonArray{u"inbox:view"_s}),
                       minh,
                       TeamStore::invitation(u"m-3"_s, u"an@gmail.com"_s, QJsonArray{u"g-sales"_s},
                                             u"https://app.marovelle.vn/join/an-3"_s)};
    // Lan isn't an admin here, so another member is put first to fill the admin group.
    if (!owned)
        members.prepend(TeamStore::member(u"m-9"_s, u"u-boss"_s, u"boss@phohue.vn"_s, u"Phạm Quốc Bảo"_s,
                                          QJsonArray{u"g-admin"_s}));
    QJsonArray groups{TeamStore::group(u"g-admin"_s, u"Quản trị"_s, {}, {}, true),
                      TeamStore::group(u"g-sales"_s, u"Sale"_s, QJsonArray{u"inbox:view"_s, u"orders:view"_s}, vip),
                      TeamStore::group(u"g-empty"_s, u"Kho"_s, {})};
    // The managers' group exists in such a workspace even when Lan isn't in it.
    if (!owned)
        groups.append(TeamStore::group(u"g-managers"_s, u"Quản lý"_s,
                                       QJsonArray{u"members:manage"_s, u"groups:manage"_s}));
    const QJsonArray labels{QJsonObject{{u"id"_s, u"lb-a"_s}, {u"name"_s, u"Khách quen"_s}},
                            QJsonObject{{u"id"_s, u"lb-b"_s}, {u"name"_s, u"VIP"_s}},
                            QJsonObject{{u"id"_s, u"lb-c"_s}, {u"name"_s, u"Sỉ"_s}}};
    m_team = TeamStore::install(m_service, workspaceId, members, groups, labels, true);
    m_team->setNextInviteUrl(u"https://app.marovelle.vn/join/new-1"_s);
}

void SessionHarness::setNextInviteUrl(const QString& url)
{
    if (m_team)
        m_team->setNextInviteUrl(url);
}

QString SessionHarness::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}
