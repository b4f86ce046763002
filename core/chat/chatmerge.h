#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <optional>

namespace marovelle {

// Whether a message was made here and is not stored yet: only an optimistic chat (chatflow.h) has such.
template <class Chat, class M> bool isLocal(const M& m)
{
    if constexpr (Chat::optimistic)
        return Chat::isLocal(m);
    else
        return false;
}

// The shown list with a fresh newest page merged in, as the part that changes: the result is
// existing[0, from) followed by `tail`, so a refresh of a long chat rebuilds the page's reach, not the chat.
template <class M> struct MergedTail {
    qsizetype from = 0;
    QList<M> tail;
};

// Merges the newest page (oldest first) into the shown list. Shown messages older than the page's first one
// and not on it stay; the page's copies win; what the page no longer lists within its reach goes. A page
// that holds the whole chat (`wholeChat`) leaves nothing of the service's but itself. The chat's local
// messages (isLocal above) always stay.
//
// Chat::listInOrder says whether the shown list can be trusted to be in time order (local messages last):
// then only its end is walked, the page's copies replace theirs in place and the tail is sorted again. A
// list that is not trusted (a sent message lands at the end whatever its time) is scanned from its start to
// the first message that does not stay, and the page follows what stays, without a sort.
//
// `own` names the messages the member changed after the page was asked for (ownchanges.h): the page cannot
// know of those changes, so a shown one keeps its shown copy (in the page's place, or after the page when the
// page does not list it) and one the member took away stays away.
template <class Chat, class M = typename Chat::Message>
MergedTail<M> mergeNewestPage(const QList<M>& existing, const QList<M>& page, bool wholeChat,
                              const QSet<QString>& own = {})
{
    QHash<QString, qsizetype> onPage; // the last occurrence of an id wins
    onPage.reserve(page.size());
    for (qsizetype i = 0; i < page.size(); ++i)
        onPage.insert(page[i].id, i);
    const std::optional<QDateTime> cutOff =
        !page.isEmpty() && !wholeChat ? std::optional(page.first().createdAt) : std::nullopt;
    // Without a page to reach back, the chat's own list stays unless the page is the whole chat.
    const auto stays = [&](const M& m) {
        return !onPage.contains(m.id) && (cutOff ? m.createdAt < *cutOff : !wholeChat);
    };

    MergedTail<M> merged;
    if constexpr (Chat::listInOrder) {
        // From the end back to the newest message that is neither local, nor on the page, nor as new as the
        // page's oldest: everything before it stays in place.
        if (cutOff) {
            QDateTime oldest = *cutOff;
            for (const M& m : page)
                oldest = std::min(oldest, m.createdAt);
            merged.from = existing.size();
            while (merged.from > 0) {
                const M& m = existing[merged.from - 1];
                if (!isLocal<Chat>(m) && !onPage.contains(m.id) && m.createdAt < oldest)
                    break;
                --merged.from;
            }
        }
    } else {
        merged.from = std::find_if_not(existing.cbegin(), existing.cend(), stays) - existing.cbegin();
    }

    QList<M>& tail = merged.tail;
    tail.reserve(existing.size() - merged.from + page.size());
    QSet<QString> taken;
    QHash<QString, qsizetype> ownOnPage; // where the shown copy stands
    QList<M> ownSince;                   // changed since the page was asked for, and not on it
    for (qsizetype i = merged.from; i < existing.size(); ++i) {
        const M& m = existing[i];
        const auto found = onPage.constFind(m.id);
        if (isLocal<Chat>(m) || stays(m)) {
            tail.append(m);
        } else if (own.contains(m.id)) {
            if (found != onPage.cend())
                ownOnPage.insert(m.id, i);
            else
                ownSince.append(m);
        } else if (Chat::listInOrder && found != onPage.cend()) {
            tail.append(page[*found]);
            taken.insert(m.id);
        }
    }
    for (const M& m : page) {
        if (taken.contains(m.id))
            continue;
        if (!own.contains(m.id))
            tail.append(m);
        else if (const auto shown = ownOnPage.constFind(m.id); shown != ownOnPage.cend())
            tail.append(existing[*shown]);
    }
    tail.append(ownSince);
    if constexpr (Chat::listInOrder) {
        std::stable_sort(tail.begin(), tail.end(), [](const M& a, const M& b) {
            if (isLocal<Chat>(a) != isLocal<Chat>(b))
                return isLocal<Chat>(b);
            return a.createdAt < b.createdAt;
        });
    }
    return merged;
}

// The whole merged list, for tests and benches.
template <class Chat, class M = typename Chat::Message>
QList<M> mergedList(const QList<M>& existing, const QList<M>& page, bool wholeChat, const QSet<QString>& own = {})
{
    MergedTail<M> merged = mergeNewestPage<Chat>(existing, page, wholeChat, own);
    return existing.first(merged.from) + merged.tail;
}

} // namespace marovelle
