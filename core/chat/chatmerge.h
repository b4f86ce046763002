#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>

#include <algorithm>
#include <optional>

namespace marovelle {

// The shown list with a fresh newest page merged in, as the part that changes: the result is
// existing[0, from) followed by `tail`, so a refresh of a long chat rebuilds the page's reach, not the chat.
template <class M> struct MergedTail {
    qsizetype from = 0;
    QList<M> tail;
};

// Oldest first, the chat's local messages (isLocal: made here, not stored yet) last, in a stable order.
template <class M, class IsLocal> void sortInTimeOrder(QList<M>& messages, const IsLocal& isLocal)
{
    std::stable_sort(messages.begin(), messages.end(), [&isLocal](const M& a, const M& b) {
        if (isLocal(a) != isLocal(b))
            return isLocal(b);
        return a.createdAt < b.createdAt;
    });
}

// Merges the newest page (oldest first) into the shown list. Shown messages older than the page's first one
// and not on it stay; the page's copies win; what the page no longer lists within its reach goes. A page
// that holds the whole chat (`wholeChat`) leaves nothing of the service's but itself. The chat's local
// messages (isLocal: made here, not stored yet) always stay.
//
// listInOrder says whether the shown list can be trusted to be in time order (local messages last):
// then only its end is walked, the page's copies replace theirs in place and the tail is sorted again. A
// list that is not trusted (a sent message lands at the end whatever its time) is scanned from its start to
// the first message that does not stay, and the page follows what stays, without a sort.
template <class M, class IsLocal>
MergedTail<M> mergeNewestPage(const QList<M>& existing, const QList<M>& page, bool wholeChat, bool listInOrder,
                              const IsLocal& isLocal)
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
    if (listInOrder) {
        // From the end back to the newest message that is neither local, nor on the page, nor as new as the
        // page's oldest: everything before it stays in place.
        if (cutOff) {
            QDateTime oldest = *cutOff;
            for (const M& m : page)
                oldest = std::min(oldest, m.createdAt);
            merged.from = existing.size();
            while (merged.from > 0) {
                const M& m = existing[merged.from - 1];
                if (!isLocal(m) && !onPage.contains(m.id) && m.createdAt < oldest)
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
    for (qsizetype i = merged.from; i < existing.size(); ++i) {
        const M& m = existing[i];
        if (isLocal(m) || stays(m)) {
            tail.append(m);
        } else if (const auto found = onPage.constFind(m.id); listInOrder && found != onPage.cend()) {
            tail.append(page[*found]);
            taken.insert(m.id);
        }
    }
    for (const M& m : page) {
        if (!taken.contains(m.id))
            tail.append(m);
    }
    if (listInOrder)
        sortInTimeOrder(tail, isLocal);
    return merged;
}

// A page that was asked for before the member changed the messages `own` names (ownchanges.h), as it would
// read had it known of the changes: a changed message with its shown copy, one the member took away left out.
// `onPage` gets the changed messages the page lists.
template <class M>
QList<M> pageWithOwnChanges(const QList<M>& page, const QList<M>& shown, const QSet<QString>& own,
                            QSet<QString>& onPage)
{
    QHash<QString, qsizetype> shownAt;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (own.contains(shown[i].id))
            shownAt.insert(shown[i].id, i);
    }
    QList<M> known;
    known.reserve(page.size());
    for (const M& m : page) {
        if (!own.contains(m.id)) {
            known.append(m);
            continue;
        }
        onPage.insert(m.id);
        if (const auto at = shownAt.constFind(m.id); at != shownAt.cend())
            known.append(shown[*at]);
    }
    return known;
}

// The same merge of a page asked for before the member's changes (`own`): merged as it would read with them
// (above). A changed message it does not list and the merge would let go came after the page was read: it
// stays (in time order, or after the page).
template <class M, class IsLocal>
MergedTail<M> mergeNewestPage(const QList<M>& existing, const QList<M>& page, bool wholeChat, bool listInOrder,
                              const IsLocal& isLocal, const QSet<QString>& own)
{
    if (own.isEmpty())
        return mergeNewestPage(existing, page, wholeChat, listInOrder, isLocal);
    QSet<QString> ownOnPage;
    MergedTail<M> merged = mergeNewestPage(existing, pageWithOwnChanges(page, existing, own, ownOnPage), wholeChat,
                                           listInOrder, isLocal);
    QSet<QString> kept;
    for (const M& m : merged.tail)
        kept.insert(m.id);
    bool added = false;
    for (qsizetype i = merged.from; i < existing.size(); ++i) {
        const M& m = existing[i];
        if (own.contains(m.id) && !ownOnPage.contains(m.id) && !kept.contains(m.id)) {
            merged.tail.append(m);
            added = true;
        }
    }
    if (listInOrder && added)
        sortInTimeOrder(merged.tail, isLocal);
    return merged;
}

// The whole merged list, for tests and benches.
template <class M, class IsLocal>
QList<M> mergedList(const QList<M>& existing, const QList<M>& page, bool wholeChat, bool listInOrder,
                    const IsLocal& isLocal, const QSet<QString>& own = {})
{
    MergedTail<M> merged = mergeNewestPage(existing, page, wholeChat, listInOrder, isLocal, own);
    return existing.first(merged.from) + merged.tail;
}

} // namespace marovelle
