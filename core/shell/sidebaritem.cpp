/*
 * Turns a badge count into the capsule's text and the spoken label: 100 is shown as "99+" but read
 * out as 100.
 */
#include "sidebaritem.h"

using namespace Qt::StringLiterals;

namespace marovelle {

QString SidebarItem::badgeText(qint64 badge)
{
    if (badge < 1)
        return {};
    if (badge >= 100)
        return u"99+"_s;
    return QString::number(badge);
}

QString SidebarItem::accessibleName(const QString& title, qint64 badge)
{
    if (badge < 1)
        return title;
    return title + u", "_s + QString::number(badge) + u" chưa đọc"_s;
}

} // namespace marovelle
