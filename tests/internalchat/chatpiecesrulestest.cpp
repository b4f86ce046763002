// The rules of the internal chat's bubbles, composer and members sheet that need no screen.

#include "internalchat/composerrules.h"
#include "internalchat/memberssheetrules.h"
#include "internalchat/mentionstyle.h"
#include "internalchat/peoplepicker.h"
#include "theme/theme.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

using Mention = InternalMessage::Mention;
using Tone = MentionTone;

TEST(MentionSpans, HighlightEveryStoredNameAfterAnAt)
{
    // The ids matter only for the tone: a mention whose id equals the last argument of spans(),
    // "u-me" here, counts as one of me. The highlighted text comes from the stored name.
    const Mention an{u"u-an"_s, u"An"_s};
    const Mention me{u"u-me"_s, u"Lan"_s};
    // This name contains a space and begins with "An", so it makes the overlap cases possible.
    // "@Anh Tú" covers 7 characters, "@An" would cover the first 3 of them.
    const Mention anh{u"u-anh"_s, u"Anh Tú"_s};
    const struct {
        const char* name;
        QString text;
        QList<Mention> mentions;
        // True when the message was written by the current user. It overrides the tone each
        // mention would otherwise get: both "@Lan" and "@An" turn into Mine.
        bool mine;
        // A span is start, length and tone, and the length counts the "@". In "@An và @An" the
        // second "@" stands at index 7 and "@An" is 3 long, which gives {7, 3}. Where a later
        // mention covers only part of an earlier one, the rest keeps its tone: "@Anh" takes 0 to 3
        // and " Tú" stays Other as {4, 3}.
        QList<MentionSpan> spans;
    } cases[] = {
        {"no mentions: nothing, even where a colleague's name follows @", u"@An ơi"_s, {}, false, {}},
        {"every occurrence", u"@An và @An"_s, {an}, false, {{0, 3, Tone::Other}, {7, 3, Tone::Other}}},
        {"a name at the start of a longer word", u"@Anh"_s, {an}, false, {{0, 3, Tone::Other}}},
        {"another letter case is no mention", u"@an @AN"_s, {an}, false, {}},
        {"without its @ a name is text", u"An đâu"_s, {an}, false, {}},
        {"a mention of me in a colleague's message", u"@Lan xem"_s, {me}, false, {{0, 4, Tone::MentionsMe}}},
        {"in my own message every mention looks alike", u"@Lan @An"_s, {me, an}, true,
         {{0, 4, Tone::Mine}, {5, 3, Tone::Mine}}},
        {"the later mention wins an overlap", u"@Anh Tú"_s, {anh, an}, false, {{0, 7, Tone::Other}}},
        {"the later mention of me repaints the start", u"@Anh Tú"_s, {anh, Mention{u"u-me"_s, u"Anh"_s}}, false,
         {{0, 4, Tone::MentionsMe}, {4, 3, Tone::Other}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MentionStyle::spans(c.text, c.mentions, c.mine, u"u-me"_s), c.spans) << c.name;
}

TEST(MentionSpans, ColoursFollowTheTone)
{
    EXPECT_EQ(MentionStyle::textColor(Tone::Mine), QColor(Qt::white));
    // The alpha is compared with a tolerance because QColor does not keep the fraction exactly as
    // it was given.
    EXPECT_NEAR(MentionStyle::backgroundColor(Tone::Mine).alphaF(), 0.22, 0.01);
    EXPECT_EQ(MentionStyle::textColor(Tone::MentionsMe), QColor(0xff, 0x95, 0x00));
    EXPECT_NEAR(MentionStyle::backgroundColor(Tone::MentionsMe).alphaF(), 0.15, 0.01);
    EXPECT_EQ(MentionStyle::textColor(Tone::Other), Theme::blue());
    EXPECT_NEAR(MentionStyle::backgroundColor(Tone::Other).alphaF(), 0.12, 0.01);
}

TEST(ComposerRules, MentionIdsAreTakenFromTheTextAtSend)
{
    // Pending picks map a user id to the name that was inserted. The map is sorted by id, and the
    // expected lists follow that order, not the order in which names were picked.
    const QMap<QString, QString> pending{{u"u-an"_s, u"An"_s}, {u"u-anh"_s, u"Anh"_s}, {u"u-binh"_s, u"Bình"_s}};
    const struct {
        const char* name;
        QString text;
        // A pick counts when "@" and its name occur somewhere in the text, even inside a longer
        // word. "@Anh" contains "@An", so both ids are expected, while "An Bình" has no "@" and
        // gives none.
        QList<QString> ids;
    } cases[] = {
        {"every name still written", u"@An @Anh @Bình"_s, {u"u-an"_s, u"u-anh"_s, u"u-binh"_s}},
        {"an erased name is not sent", u"@Bình nhé"_s, {u"u-binh"_s}},
        {"a shorter name inside a longer one sends both", u"hỏi @Anh"_s, {u"u-an"_s, u"u-anh"_s}},
        {"the name without its @ is no mention", u"An Bình"_s, {}},
        {"case counts", u"@bình"_s, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatComposerRules::mentionIds(c.text, pending), c.ids) << c.name;
}

TEST(ComposerRules, PickReplacesTheQueryAndTagAddsAnAt)
{
    // What follows the last "@" is the unfinished query. It is replaced by the whole name and a
    // trailing space, so typing can go on after it: "@ng" becomes "@Nguyễn An ".
    EXPECT_EQ(InternalComposerRules::picked(u"chào @ng"_s, u"Nguyễn An"_s), u"chào @Nguyễn An "_s);
    EXPECT_EQ(InternalComposerRules::picked(u"@"_s, u"An"_s), u"@An "_s);
    // The "@" inside "a@b" must survive. Replacing from the first one would swallow "b c @" as if
    // it were the query.
    EXPECT_EQ(InternalComposerRules::picked(u"a@b c @"_s, u"An"_s), u"a@b c @An "_s) << "the last @";
    // Without an "@" there is nothing to replace. The result is nullopt, which a caller can tell
    // apart from an empty draft.
    EXPECT_EQ(InternalComposerRules::picked(u"không có"_s, u"An"_s), std::nullopt);

    // A space goes before the new "@" unless the draft is empty or already ends in a space. A line
    // break does not count as that space, so "chào\n" still gains one.
    const struct {
        QString draft;
        QString tagged;
    } tags[] = {{u""_s, u"@"_s}, {u"chào"_s, u"chào @"_s}, {u"chào\n"_s, u"chào\n @"_s}, {u"chào "_s, u"chào @"_s}};
    for (const auto& t : tags)
        EXPECT_EQ(InternalComposerRules::tagged(t.draft), t.tagged) << t.draft.toStdString();
}

TEST(ComposerRules, TheTagItemNeedsAGroupOrTwoMembers)
{
    InternalChatDetail two;
    // The current user is one of the members, so two members means one other person to mention.
    two.members = {{u"u-me"_s, u"member"_s, u"Lan"_s, {}, {}}, {u"u-an"_s, u"member"_s, u"An"_s, {}, {}}};
    InternalChatDetail one;
    one.members = {two.members.first()};
    // A group passes on its type alone, before its detail has loaded. A direct chat has to prove
    // by its detail that somebody else is in it.
    EXPECT_TRUE(InternalComposerRules::offersTag(true, std::nullopt));
    EXPECT_FALSE(InternalComposerRules::offersTag(false, std::nullopt)) << "a direct chat before its detail";
    EXPECT_FALSE(InternalComposerRules::offersTag(false, one));
    EXPECT_TRUE(InternalComposerRules::offersTag(false, two));
}

// Keeps the order of the items, so a comparison covers sequence as well as names.
QStringList namesOf(const QList<InternalChatViewModel::ImageItem>& items)
{
    QStringList names;
    for (const auto& item : items)
        names.append(item.filename);
    return names;
}

TEST(ComposerRules, PastedPicturesAreNumberedWithoutGaps)
{
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Twelve pictures go in and ten come out: the paste is cut at ten. The second argument is used
    // as it stands in every file name.
    const QList<InternalChatViewModel::ImageItem> twelve = InternalComposerRules::encodedPaste(QList<QImage>(12, picture), 1700000000);
    QStringList expected;
    for (int i = 1; i <= 10; ++i)
        expected.append(u"photo-1700000000-%1.jpg"_s.arg(i));
    EXPECT_EQ(namesOf(twelve), expected);
    // Looks at the encoded bytes themselves, since a name ending in .jpg would not prove the
    // format.
    EXPECT_TRUE(twelve.first().data.startsWith("\xFF\xD8")) << "JPEG";

    // The second does not encode: the two others are 1 and 2.
    EXPECT_EQ(namesOf(InternalComposerRules::encodedPaste({picture, QImage(), picture}, 5)),
              (QStringList{u"photo-5-1.jpg"_s, u"photo-5-2.jpg"_s}));
    // A paste in which nothing encodes gives an empty list, not an item without data.
    EXPECT_TRUE(InternalComposerRules::encodedPaste({QImage()}, 5).isEmpty());

    // Picked photos keep their places: one that delivered nothing uses its number up.
    EXPECT_EQ(namesOf(InternalComposerRules::numberedByPosition({QByteArray("a"), std::nullopt, QByteArray("c")}, 7)),
              (QStringList{u"photo-7-1.jpg"_s, u"photo-7-3.jpg"_s}));
}

TEST(MembersSheet, WhoSeesWhat)
{
    const struct {
        const char* name;
        bool group;
        bool admin;
        // The member count reaches the header of a group only. The direct rows expect a plain
        // "Thành viên" although the same 3 is passed to them.
        MembersSheetLayout layout;
        bool swipesOnOthers;
    } cases[] = {
        {"direct", false, false, {u"Thông tin"_s, false, u"Thành viên"_s, false, false}, false},
        {"direct, admin role", false, true, {u"Thông tin"_s, false, u"Thành viên"_s, false, false}, false},
        {"group member", true, false, {u"Thông tin nhóm"_s, false, u"Thành viên (3)"_s, true, false}, false},
        {"group admin", true, true, {u"Thông tin nhóm"_s, true, u"Thành viên (3)"_s, true, true}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MembersSheetLayout::of(c.group, c.admin, 3), c.layout) << c.name;
        // The last argument tells whether the row is the user's own. Other rows can be swiped only
        // by an admin of a group; the admin role in a direct chat is not enough.
        EXPECT_EQ(MembersSheetLayout::swipeActions(c.group, c.admin, false), c.swipesOnOthers) << c.name;
        // Holds for all four rows of the table, so not even a group admin can swipe the own row.
        EXPECT_FALSE(MembersSheetLayout::swipeActions(c.group, c.admin, true)) << c.name << ": own row";
    }
    // An empty group still shows its number, as "(0)".
    EXPECT_EQ(MembersSheetLayout::of(true, false, 0).membersHeader, u"Thành viên (0)"_s);
    EXPECT_EQ(MembersSheetLayout::roleActionTitle(u"admin"_s), u"Gỡ quản trị"_s);
    // Only the exact string "admin" gives the title for taking the role away. Another case, a
    // leading space or a longer word is treated like a plain member.
    for (const QString& role : {u"member"_s, u"Admin"_s, u" admin"_s, u"administrator"_s})
        EXPECT_EQ(MembersSheetLayout::roleActionTitle(role), u"Đặt quản trị"_s) << role.toStdString();
}

DirectoryUser person(const QString& id, const QString& name, std::optional<QString> email = std::nullopt)
{
    return DirectoryUser{id, name, std::move(email), std::nullopt};
}

// Keeps the order of the list, which lets the search cases also check that filtering does not
// reorder people.
QStringList idsOf(const QList<DirectoryUser>& people)
{
    QStringList ids;
    for (const DirectoryUser& p : people)
        ids.append(p.id);
    return ids;
}

TEST(PeoplePickerRules, SearchTrimsAndFoldsCaseAndAccents)
{
    // "Đào Thị Ánh" with its accents decomposed, as some keyboards send them.
    const QString decomposed = u"Đào Thị Ánh"_s;
    const QList<DirectoryUser> people{person(u"u-an"_s, u"Nguyễn An"_s, u"an@tiem.vn"_s), person(u"u-binh"_s, u"Bình"_s),
                                      person(u"u-anh"_s, decomposed, u"ANH@tiem.vn"_s)};
    // The query is trimmed of spaces and tabs, folded, and then looked for anywhere in the name or
    // e-mail. The letter đ needs a rule of its own, because Unicode does not decompose it into d
    // and a mark: dropping accents alone would leave "dao" without a match for "Đào".
    const struct {
        const char* name;
        QString query;
        QSet<QString> exclude;
        QStringList shown;
    } cases[] = {
        {"empty: everyone", u""_s, {}, {u"u-an"_s, u"u-binh"_s, u"u-anh"_s}},
        {"excluded never listed", u""_s, {u"u-binh"_s}, {u"u-an"_s, u"u-anh"_s}},
        {"spaces and tabs trimmed, upper case", u" 	NGUYỄN "_s, {}, {u"u-an"_s}},
        {"the e-mail", u"anh@"_s, {}, {u"u-anh"_s}},
        {"typed without accents", u"binh"_s, {}, {u"u-binh"_s}},
        {"a plain d finds đ", u"dao"_s, {}, {u"u-anh"_s}},
        {"precomposed meets decomposed", u"thị ánh"_s, {}, {u"u-anh"_s}},
        {"a line break is no blank to trim", u"an\n"_s, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOf(PeoplePicker::visible(people, c.exclude, c.query)), c.shown) << c.name;
}

TEST(PeoplePickerRules, ToggleAndConfirm)
{
    using Mode = PeoplePicker::Mode;
    // Direct mode holds a single person: another pick replaces the first, and picking the same one
    // again does not clear it.
    EXPECT_EQ(PeoplePicker::toggled(Mode::Direct, {u"a"_s}, u"b"_s), QList<QString>{u"b"_s}) << "the mark moves";
    EXPECT_EQ(PeoplePicker::toggled(Mode::Direct, {u"b"_s}, u"b"_s), QList<QString>{u"b"_s}) << "and stays";
    // The other two modes work as a set that remembers order: a new id goes to the end, and one
    // already there is taken out.
    EXPECT_EQ(PeoplePicker::toggled(Mode::Group, {u"a"_s}, u"b"_s), (QList<QString>{u"a"_s, u"b"_s}));
    EXPECT_EQ(PeoplePicker::toggled(Mode::Add, {u"a"_s, u"b"_s}, u"a"_s), QList<QString>{u"b"_s});

    // Submitting needs at least one person and no work under way. Only Group also needs a name,
    // and one made of blanks counts as empty.
    const struct {
        const char* name;
        Mode mode;
        QList<QString> selected;
        QString groupName;
        bool busy;
        bool can;
    } cases[] = {
        {"nobody chosen", Mode::Add, {}, u""_s, false, false},
        {"group without a name", Mode::Group, {u"a"_s}, u" 	 "_s, false, false},
        {"group with a name", Mode::Group, {u"a"_s}, u" Bếp "_s, false, true},
        {"direct needs no name", Mode::Direct, {u"a"_s}, u""_s, false, true},
        {"busy", Mode::Add, {u"a"_s}, u""_s, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PeoplePicker::canSubmit(c.mode, c.selected, c.groupName, c.busy), c.can) << c.name;

    EXPECT_EQ(PeoplePicker::modeFrom(u"direct"_s), Mode::Direct);
    // The mode's text must match in letter case too; anything else is no mode instead of a default
    // one.
    EXPECT_EQ(PeoplePicker::modeFrom(u"Group"_s), std::nullopt);
}

} // namespace
