#pragma once

#include <QString>

namespace marovelle {

// One entry of the sidebar (and of the tab bar): the tab it selects, its label and symbol, and its unread or
// waiting count. The tag is the tab's value; the entries of one list have distinct tags.
struct SidebarItem {
    int tag = 0;
    QString title;
    QString systemImage;
    qint64 badge = 0;

    bool operator==(const SidebarItem&) const = default;

    // What the badge capsule says: nothing below 1, the count below 100, "99+" from 100 on.
    static QString badgeText(qint64 badge);
    // What a screen reader says: the title, and with a badge the exact count (never capped).
    static QString accessibleName(const QString& title, qint64 badge);
};

} // namespace marovelle
