/*
 * Checks the changes a user can make in an open chat: reactions, deletion, membership, renaming,
 * muting and leaving, along with the search for people to mention. Most tests start an operation,
 * look at the call it recorded, answer or fail that call by its index, and only then await the
 * task. Awaiting before the answer would leave the task with nothing to finish it. The gap between
 * call and answer is also where the tests see that messages do not change early.
 */
#include "internalchattestsupport.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

class ChatEdits : public ChatModelTest {
public:
    void SetUp() override
    {
        ChatModelTest::SetUp();
        // The rows are fixed for all tests: 0 is plain, 1 carries An's reaction, 2 is the user's
        // own file and 3 is a system notice.
        InternalMessage reacted = message(u"m2"_s, 2);
        reacted.reactions = QList<InternalMessage::Reaction>{{u"😂"_s, {u"u-an"_s}}};
        InternalMessage file = message(u"f"_s, 3, u"u-me"_s, u"file"_s);
        file.mediaUrl = u"https://f/gia.pdf"_s;
        file.fileName = u"gia.pdf"_s;
        loadWith({message(u"m1"_s, 1), reacted, file, message(u"s"_s, 4, u"u-an"_s, u"system"_s)});
    }
    void loadDetail(InternalChatDetail detail)
    {
        // load() asks for the detail first and the messages second, so the detail is at next() - 2
        // and the page at next() - 1. The page returns the messages already held, which leaves the
        // rows as they were.
        auto load = model->load();
        service->answer(next() - 1, pageOf(model->messages(), false));
        service->answer(next() - 2, std::move(detail));
        await(std::move(load));
    }
    // Looks the row up on every call, so a check made after an answer sees the updated message.
    const InternalMessage& at(int row) const { return model->messages()[row]; }
};

TEST_F(ChatEdits, AReactionLandsFromTheReplyOnly)
{
    auto react = model->react(at(1), u"👍"_s);
    EXPECT_EQ(service->calls().last().emoji, u"👍"_s);
    EXPECT_EQ(service->calls().last().messageId, u"m2"_s);
    EXPECT_EQ(at(1).reactions->size(), 1) << "nothing changes before the reply";
    const qsizetype changed = rows->changed.count();
    // The reply carries the complete list of reactions, which replaces the old one, and a map of
    // users. The changed name for u-an must reach the model although the reaction itself is about
    // u-me.
    service->answer(next() - 1, ReactionResult{u"m2"_s,
                                               {{u"👍"_s, {u"u-me"_s}}, {u"😂"_s, {u"u-an"_s}}},
                                               QMap<QString, ChatUser>{{u"u-an"_s, ChatUser{u"An mới"_s, {}, {}}}}});
    await(std::move(react));
    EXPECT_EQ(at(1).myReaction(u"u-me"_s), u"👍"_s);
    // Exactly one more change signal: the row is updated where it is.
    EXPECT_EQ(rows->changed.count(), changed + 1) << "changed in place";
    EXPECT_EQ(model->name(u"u-an"_s), u"An mới"_s);

    // Reacting with the same emoji again also goes to the service; what remains is decided by its
    // reply.
    auto cleared = model->react(at(1), u"👍"_s);
    service->answer(next() - 1, ReactionResult{u"m2"_s, {}, std::nullopt});
    await(std::move(cleared));
    EXPECT_FALSE(at(1).reactions.has_value()) << "an empty list means none";

    // Gone meanwhile: the users still come in.
    const InternalMessage gone = message(u"gone"_s, 0);
    // No row has this id, so there is no message to update, yet the name in the reply is still
    // taken over.
    auto late = model->react(gone, u"🔥"_s);
    service->answer(next() - 1, ReactionResult{u"gone"_s, {{u"🔥"_s, {u"u-binh"_s}}},
                                               QMap<QString, ChatUser>{{u"u-binh"_s, ChatUser{u"Bình"_s, {}, {}}}}});
    await(std::move(late));
    EXPECT_EQ(model->name(u"u-binh"_s), u"Bình"_s);
}

TEST_F(ChatEdits, DeletedAndSystemMessagesTakeNoReaction)
{
    // next() is the index the following call would get. If it is unchanged, the service was never
    // asked, and the awaited tasks ended without an answer.
    const int calls = next();
    await(model->react(at(3), u"👍"_s));
    // A copy is marked as deleted, so the row in the model stays as it is.
    InternalMessage deleted = at(0);
    deleted.deleted = true;
    await(model->react(deleted, u"👍"_s));
    EXPECT_EQ(next(), calls);
}

TEST(InternalChatMentions, TheQueryAtTheEndOfTheText)
{
    const QString thirty(30, u'a');
    // A query runs from an "@" to the end of the text. The "@" must open the text or follow a
    // blank, which rules out e-mail addresses, and a space ends the query. Up to 30 characters are
    // allowed, counted as the reader sees them: in the last case 29 letters and a decomposed "ệ"
    // make 32 UTF-16 units but 30 visible characters.
    const struct {
        QString text;
        std::optional<QString> query;
    } cases[] = {
        {u"@"_s, u""_s},
        {u"chào @"_s, u""_s},
        {u"chào @Lan"_s, u"Lan"_s},
        {u"chào @Lan "_s, std::nullopt},
        {u"lan@tiembanh.vn"_s, std::nullopt},
        {u"dòng một\n@Minh"_s, u"Minh"_s},
        {u"\t@Tú"_s, u"Tú"_s},
        {u"@"_s + thirty, thirty},
        {u"@"_s + thirty + u"a"_s, std::nullopt},
        {u"@Đặng Thị"_s, std::nullopt},
        {u"@An và @Bì"_s, u"Bì"_s},
        {u"không nhắc ai"_s, std::nullopt},
        {u"@"_s + QString(29, u'a') + u"ệ"_s.normalized(QString::NormalizationForm_D), QString(29, u'a') + u"ệ"_s.normalized(QString::NormalizationForm_D)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(InternalChatViewModel::mentionQuery(c.text), c.query);
    }
}

TEST_F(ChatEdits, MentionCandidatesFoldAccentsCaseAndD)
{
    EXPECT_TRUE(model->mentionCandidates(QString()).isEmpty()) << "no detail yet";
    // The user's own entry is among the members on purpose: "lan" must find nobody, and the empty
    // query must list everybody else.
    loadDetail(chatDetail({member(u"u-dung"_s, u"Đặng Dũng"_s), member(u"u-me"_s, u"Lan"_s),
                           member(u"u-hoa"_s, u"nguyễn thị hoa"_s, u"hoa.kho@tiembanh.vn"_s),
                           member(u"u-tu"_s, u"Tú"_s, u"tu@tiembanh.vn"_s)}));
    const auto ids = [this](const QString& query) {
        QStringList out;
        for (const InternalChatMember& m : model->mentionCandidates(query))
            out.append(m.userId);
        return out;
    };
    // Names and e-mails are both searched, anywhere within them: "kho" is found only in the
    // address of u-hoa. Results keep the order of the members.
    const struct {
        QString query;
        QStringList expected;
    } cases[] = {
        {QString(), {u"u-dung"_s, u"u-hoa"_s, u"u-tu"_s}},
        {u"NGUYEN"_s, {u"u-hoa"_s}},
        {u"dung"_s, {u"u-dung"_s}},
        {u"dang d"_s, {u"u-dung"_s}},
        {u"kho"_s, {u"u-hoa"_s}},
        {u"tiembanh"_s, {u"u-hoa"_s, u"u-tu"_s}},
        {u"lan"_s, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        EXPECT_EQ(ids(c.query), c.expected);
    }
}

TEST_F(ChatEdits, DeletionKeepsTheFileName)
{
    auto remove = model->deleteMessage(at(2));
    EXPECT_EQ(service->calls().last().messageId, u"f"_s);
    // The row is left alone until the service has confirmed the deletion.
    EXPECT_FALSE(at(2).isDeleted());
    service->answer(next() - 1);
    await(std::move(remove));
    // The message stays in the list as a deleted one: text and media address go, the file name
    // remains, and the count is still 4.
    EXPECT_TRUE(at(2).isDeleted());
    EXPECT_EQ(at(2).content, QString());
    EXPECT_FALSE(at(2).mediaUrl);
    EXPECT_EQ(at(2).fileName, u"gia.pdf"_s);
    EXPECT_EQ(model->messages().size(), 4);
}

TEST_F(ChatEdits, MembershipChangesReloadTheDetailThenRefresh)
{
    const struct {
        const char* name;
        // Takes the model as a parameter, so the table can hold each operation before it is
        // started.
        std::function<QCoro::Task<>(InternalChatViewModel&)> change;
        QString operation;
        QString role;
    } cases[] = {
        {"add", [](auto& m) { return m.add({u"u-binh"_s}); }, u"addMembers"_s, {}},
        {"remove", [](auto& m) { return m.remove(u"u-binh"_s); }, u"removeMember"_s, {}},
        {"plain member", [](auto& m) { return m.setRole(u"u-an"_s, false); }, u"setMemberRole"_s, u"member"_s},
        {"admin", [](auto& m) { return m.setRole(u"u-an"_s, true); }, u"setMemberRole"_s, u"admin"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case makes three calls in a row, at first, first + 1 and first + 2. Each follows
        // only after the one before it is answered, so they are served one by one.
        const int first = next();
        auto change = c.change(*model);
        EXPECT_EQ(service->calls()[first].operation, c.operation);
        EXPECT_EQ(service->calls()[first].role, c.role);
        service->answer(first);
        ASSERT_EQ(service->calls()[first + 1].operation, u"internalChatDetail"_s);
        service->fail(first + 1, APIError(500, u"Hỏng"_s)); // ignored: the refresh still comes
        ASSERT_EQ(service->calls()[first + 2].operation, u"internalMessages"_s);
        service->answer(first + 2, pageOf(model->messages(), false));
        await(std::move(change));
        // The failed detail leaves no error behind, since the membership change itself succeeded.
        EXPECT_FALSE(model->hasError());
    }
    auto failing = model->add({u"u-binh"_s});
    // Read after add() has started, so the refused call is at calls - 1. An unchanged count
    // afterwards shows that a failed change ends there.
    const int calls = next();
    service->fail(calls - 1, APIError(403, u"Chỉ quản trị viên của nhóm mới được làm việc này"_s));
    await(std::move(failing));
    EXPECT_EQ(next(), calls) << "neither reloaded nor refreshed";
    EXPECT_EQ(model->errorMessage(), u"Chỉ quản trị viên của nhóm mới được làm việc này"_s);
}

TEST_F(ChatEdits, RenameMuteAndLeave)
{
    InternalChatDetail renamed = chatDetail();
    renamed.name = u"Cả tiệm mới"_s;
    auto rename = model->rename(u" Cả tiệm mới "_s);
    EXPECT_EQ(service->calls().last().name, u" Cả tiệm mới "_s) << "sent as typed";
    service->answer(next() - 1, renamed);
    await(std::move(rename));
    // The new name comes from the detail in the reply. The summary is the row the chat was opened
    // with and keeps its old name.
    EXPECT_EQ(model->title(), u"Cả tiệm mới"_s);
    EXPECT_EQ(model->summary().name, u"Nhóm c-1"_s);

    // Muting before a detail flips the row's flag, and changes nothing here.
    make(chatRow(u"c-1"_s, 0, true));
    auto unmute = model->toggleMute();
    EXPECT_FALSE(service->calls().last().muted);
    service->answer(next() - 1);
    await(std::move(unmute));
    EXPECT_TRUE(model->isMuted());
    EXPECT_FALSE(model->detail());

    auto leave = model->leave();
    // Leaving is the removal of one's own id from the members.
    EXPECT_EQ(service->calls().last().userId, u"u-me"_s);
    service->fail(next() - 1, APIError(0, u"Không kết nối được máy chủ"_s));
    // The result tells the caller whether the user really left. After a failure the model can be
    // asked again.
    EXPECT_FALSE(await(std::move(leave)));
    EXPECT_TRUE(model->hasError());
    auto again = model->leave();
    service->answer(next() - 1);
    EXPECT_TRUE(await(std::move(again)));
}

TEST_F(ChatEdits, MutingWithADetailFlipsIt)
{
    loadDetail(chatDetail());
    auto mute = model->toggleMute();
    // The new value is worked out from the detail, which starts unmuted, and is kept there once
    // the service agrees.
    EXPECT_TRUE(service->calls().last().muted);
    service->answer(next() - 1);
    await(std::move(mute));
    EXPECT_TRUE(model->isMuted());
    EXPECT_EQ(model->detail()->muted, true);
}

// What the members sheet started runs through the launcher and ends after the model is gone, touching
// nothing: no detail or refresh follows.
TEST_F(ChatEdits, WorkTheScreenStartedEndsAfterTheModelIsGoneWithoutTouchingIt)
{
    const int before = next();
    // The start functions return no task to await, so the test follows them by the calls they
    // record.
    model->startRemove(u"u-binh"_s);
    model->startToggleMute();
    ASSERT_EQ(next(), before + 2);
    // These two go before the model they were set up with, so neither is left behind without it.
    rows.reset();
    tester.reset();
    model.reset();
    // Both answers arrive after the model's end. A removal that succeeds would normally ask for
    // the detail next, so an unchanged count shows that the resumed work stopped.
    service->answer(before);
    service->answer(before + 1);
    // Lets work that was queued by the answers run before the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(next(), before + 2);
}

} // namespace
