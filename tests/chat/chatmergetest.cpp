// The newest page merged into the shown list, for both chats over their own policy and backend: the customer chat trusts
// its list to be in order (local messages last) and counts a short page as the whole chat; the internal chat
// trusts no order and has nothing local. A page asked for before the member's own changes keeps them.

#include "chat/chatmerge.h"
#include "conversations/chatviewmodel.h"
#include "internalchat/internalchatviewmodel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

QDateTime mergeMinute(int m)
{
    return QDateTime::fromSecsSinceEpoch(1714550400, Qt::UTC).addSecs(qint64(m) * 60);
}

// "A@5": message A at minute 5. Shown messages say "shown", the page's say "page", so that a result tells
// which copy it kept: the page's copy is written with a "'".
struct Shown {
    QString id;
    int minute;
};

template <class M> M record(const Shown& s, const QString& content)
{
    M m;
    m.id = s.id;
    m.content = content;
    m.createdAt = mergeMinute(s.minute);
    return m;
}

// Each chat's merge: its policy's order and its backend's local messages.
template <class M> struct ChatMergeOf {
    const ChatPolicy& policy;
    std::shared_ptr<const ChatBackend<M>> backend;
    auto isLocal() const
    {
        return [backend = backend](const M& m) { return backend->isLocal(m); };
    }
};
const ChatMergeOf<Message> customerMerge{customerChatPolicy,
                                         std::make_shared<CustomerChatBackend>(nullptr, QString(), nullptr)};
const ChatMergeOf<InternalMessage> internalMerge{internalChatPolicy,
                                                 std::make_shared<InternalChatBackend>(nullptr, QString())};

template <class M>
QStringList merged(const ChatMergeOf<M>& chat, const QList<Shown>& shown, const QList<Shown>& page, bool wholeChat,
                   const QStringList& own)
{
    QList<M> existing, fresh;
    for (const Shown& s : shown)
        existing.append(record<M>(s, u"shown"_s));
    for (const Shown& s : page)
        fresh.append(record<M>(s, u"page"_s));
    QStringList out;
    for (const M& m : mergedList(existing, fresh, wholeChat, chat.policy.listInOrder, chat.isLocal(),
                                 QSet<QString>(own.cbegin(), own.cend())))
        out.append(m.id + (m.content == u"page"_s ? u"'"_s : QString()));
    return out;
}

enum class Which { Customer, Internal };

TEST(ChatMerge, BothChatsTakeTheNewestPageAsTheyDo)
{
    const struct {
        const char* name;
        Which chat;
        QList<Shown> shown;
        QList<Shown> page;
        bool wholeChat;
        QStringList expected;
        QStringList own = {}; // what the member changed after the page was asked for
    } cases[] = {
        // The internal chat keeps older messages and takes the page.
        {"internal: an empty page", Which::Internal, {{u"A"_s, 0}, {u"B"_s, 5}}, {}, false, {u"A"_s, u"B"_s}},
        {"internal: overlap, the page's copy replaces", Which::Internal, {{u"A"_s, 0}, {u"B"_s, 5}, {u"C"_s, 10}},
         {{u"C"_s, 10}, {u"D"_s, 12}}, false, {u"A"_s, u"B"_s, u"C'"_s, u"D'"_s}},
        {"internal: a newer message missing from the page goes", Which::Internal, {{u"A"_s, 0}, {u"X"_s, 6}},
         {{u"B"_s, 5}, {u"C"_s, 10}}, false, {u"A"_s, u"B'"_s, u"C'"_s}},
        {"internal: one at exactly the cut-off time goes too", Which::Internal, {{u"A"_s, 0}, {u"T"_s, 5}},
         {{u"B"_s, 5}}, false, {u"A"_s, u"B'"_s}},
        {"internal: an older copy of a page message is not kept twice", Which::Internal, {{u"B"_s, 1}, {u"A"_s, 2}},
         {{u"A"_s, 3}, {u"B"_s, 4}}, false, {u"A'"_s, u"B'"_s}},
        {"internal: a stale copy in front of a kept message goes too", Which::Internal,
         {{u"B"_s, 1}, {u"K"_s, 2}, {u"A"_s, 3}}, {{u"A"_s, 5}, {u"B"_s, 6}}, false, {u"K"_s, u"A'"_s, u"B'"_s}},
        {"internal: a newer message in front of an older one goes", Which::Internal,
         {{u"A"_s, 0}, {u"N"_s, 9}, {u"K"_s, 2}}, {{u"C"_s, 5}}, false, {u"A"_s, u"K"_s, u"C'"_s}},
        {"internal: a message id that starts like a local one is the service's", Which::Internal,
         {{u"local-1"_s, 9}}, {{u"B"_s, 5}}, false, {u"B'"_s}},

        // The customer chat.
        {"customer: a full page keeps older absent messages and drops newer ones", Which::Customer,
         {{u"old"_s, 5}, {u"gone"_s, 70}, {u"m61"_s, 61}, {u"m62"_s, 62}, {u"local-a"_s, 0}},
         {{u"m61"_s, 61}, {u"m62"_s, 62}, {u"m63"_s, 63}}, false,
         {u"old"_s, u"m61'"_s, u"m62'"_s, u"m63'"_s, u"local-a"_s}},
        {"customer: a short page drops every absent confirmed message", Which::Customer,
         {{u"old"_s, 5}, {u"m1"_s, 1}, {u"m2"_s, 2}, {u"local-a"_s, 0}}, {{u"m1"_s, 1}, {u"m2"_s, 2}, {u"m3"_s, 3}},
         true, {u"m1'"_s, u"m2'"_s, u"m3'"_s, u"local-a"_s}},
        {"customer: an empty page leaves only local messages", Which::Customer,
         {{u"m1"_s, 1}, {u"m2"_s, 2}, {u"local-a"_s, 0}}, {}, true, {u"local-a"_s}},
        {"customer: local messages stay last whatever their time", Which::Customer,
         {{u"A"_s, 0}, {u"local-x"_s, 0}}, {{u"B"_s, 5}}, false, {u"A"_s, u"B'"_s, u"local-x"_s}},
        // Trusting the order, the customer chat walks only the end back to the first older message.
        {"customer: a newer message in front of an older one stays", Which::Customer,
         {{u"A"_s, 0}, {u"N"_s, 9}, {u"K"_s, 2}}, {{u"C"_s, 5}}, false, {u"A"_s, u"N"_s, u"K"_s, u"C'"_s}},
        {"customer: the page's copies replace in place and the tail is sorted", Which::Customer,
         {{u"K"_s, 2}, {u"B"_s, 6}, {u"A"_s, 5}}, {{u"A"_s, 5}, {u"B"_s, 6}}, false, {u"K"_s, u"A'"_s, u"B'"_s}},

        // A page asked for before the member's changes cannot know of them.
        {"internal: a message sent since stays after the page", Which::Internal,
         {{u"A"_s, 0}, {u"B"_s, 5}, {u"S"_s, 20}}, {{u"B"_s, 5}}, false, {u"A"_s, u"B'"_s, u"S"_s}, {u"S"_s}},
        {"internal: a changed message keeps its shown copy", Which::Internal, {{u"A"_s, 0}, {u"B"_s, 5}},
         {{u"A"_s, 0}, {u"B"_s, 5}}, false, {u"A'"_s, u"B"_s}, {u"B"_s}},
        {"internal: a message taken away stays away", Which::Internal, {{u"A"_s, 0}}, {{u"A"_s, 0}, {u"B"_s, 5}},
         false, {u"A'"_s}, {u"B"_s}},
        {"customer: a changed message older than the page's reach stays once", Which::Customer,
         {{u"A"_s, 0}, {u"K"_s, 2}, {u"B"_s, 5}}, {{u"B"_s, 5}}, false, {u"A"_s, u"K"_s, u"B'"_s}, {u"K"_s}},
        {"customer: a message sent since stays in time order, local ones last", Which::Customer,
         {{u"A"_s, 1}, {u"S"_s, 3}, {u"local-x"_s, 0}}, {{u"A"_s, 1}, {u"B"_s, 2}}, true,
         {u"A'"_s, u"B'"_s, u"S"_s, u"local-x"_s}, {u"S"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList result = c.chat == Which::Customer
                                       ? merged(customerMerge, c.shown, c.page, c.wholeChat, c.own)
                                       : merged(internalMerge, c.shown, c.page, c.wholeChat, c.own);
        EXPECT_EQ(result, c.expected);
    }
}

// A list in order is made again only from where the page reaches: the refresh of a long chat changes its end,
// in both chats.
template <class M> void expectOnlyTheEndChanges(const ChatMergeOf<M>& chat)
{
    QList<M> loaded, page;
    for (int i = 1; i <= 1010; ++i) {
        const M m = record<M>({u"m%1"_s.arg(i), i}, QString());
        if (i <= 1000)
            loaded.append(m);
        if (i >= 971)
            page.append(m);
    }
    const MergedTail<M> tail = mergeNewestPage(loaded, page, false, chat.policy.listInOrder, chat.isLocal());
    EXPECT_EQ(tail.from, 970);
    EXPECT_EQ(tail.tail, page);
}

TEST(ChatMerge, AListInOrderChangesOnlyWhereThePageReaches)
{
    expectOnlyTheEndChanges(customerMerge);
    expectOnlyTheEndChanges(internalMerge);
}

} // namespace
