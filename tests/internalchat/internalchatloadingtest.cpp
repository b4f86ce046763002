/*
 * Checks how the chat view model loads, refreshes and searches a conversation by leaving service
 * calls open and settling them in a chosen order. A load starts the detail and the newest page
 * together and sends the read mark after both have ended. A refresh asks for a page and adds a
 * read mark or a detail only when the new messages call for it. Names, photos and the header are
 * put together from the list row, the detail and the users sent with a page.
 */
#include "internalchattestsupport.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

using ChatLoading = ChatModelTest;

TEST_F(ChatLoading, NamesPhotosAndTheHeaderFollowTheDetail)
{
    EXPECT_EQ(model->name(std::optional<QString>()), QString());
    EXPECT_EQ(model->title(), u"Nhóm c-1"_s);
    // The row is the only source until a detail arrives, so the admin role and the mute flag are
    // set here to be seen before the load and compared after it.
    InternalChatSummary row = chatRow(u"c-1"_s);
    row.myRole = u"admin"_s;
    row.muted = true;
    make(row);
    EXPECT_TRUE(model->isAdmin());
    EXPECT_TRUE(model->isMuted());
    EXPECT_EQ(model->name(u"u-an"_s), u"Người dùng đã xóa"_s) << "no detail yet";

    // The load ends with a read mark that this test does not answer by index; left open, it would
    // keep the await below from finishing.
    answerReadMarks();
    auto load = model->load();
    InternalChatMember an = member(u"u-an"_s, u"An"_s);
    an.photoUrl = u"https://p/an-member.jpg"_s;
    InternalChatDetail detail = chatDetail({member(u"u-me"_s, u"Lan"_s), an, member(u"u-binh"_s, u"Bình"_s)});
    // Name and role are both removed, yet they behave differently: the title falls back to the
    // row, while the missing role overrides the row's "admin".
    detail.name.reset();
    detail.myRole.reset();
    // The users overlap on purpose: "u-an" is in both sources, "u-binh" only in the detail and
    // "u-chi" only with the page. The page is answered first, so its names must survive the detail
    // that follows.
    service->answer(1, pageOf({}, false,
                              {{u"u-me"_s, ChatUser{u"Lan"_s, {}, {}}}, {u"u-an"_s, ChatUser{u"An (thẻ)"_s, {}, {}}},
                               {u"u-chi"_s, ChatUser{u"Chi"_s, {}, u"https://p/chi.jpg"_s}}}));
    service->answer(0, detail);
    await(std::move(load));
    EXPECT_EQ(model->title(), u"Nhóm c-1"_s) << "a detail without a name keeps the row's";
    EXPECT_FALSE(model->isAdmin()) << "a loaded detail without a role decides alone";
    EXPECT_TRUE(model->isMuted()) << "no flag in the detail: the row's";

    // The member's own id gives the fixed word for oneself although both sources hold a name for
    // it. For "u-an" the name comes from the page and the photo from the detail. An id in neither
    // source gets the deleted-user text.
    const struct {
        QString id;
        QString name;
        std::optional<QString> photo;
    } cases[] = {
        {u"u-me"_s, u"Bạn"_s, std::nullopt},
        {u"u-an"_s, u"An (thẻ)"_s, u"https://p/an-member.jpg"_s}, // a card without a photo falls to the member
        {u"u-binh"_s, u"Bình"_s, std::nullopt},
        {u"u-chi"_s, u"Chi"_s, u"https://p/chi.jpg"_s},
        {u"u-gone"_s, u"Người dùng đã xóa"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        EXPECT_EQ(model->name(c.id), c.name);
        EXPECT_EQ(model->photo(c.id), c.photo);
    }
}

TEST_F(ChatLoading, TheFirstLoadFetchesTheDetailAlongsideAndMarksReadLast)
{
    QSignalSpy loading(model.get(), &InternalChatViewModel::isLoadingChanged);
    auto load = model->load();
    EXPECT_EQ(service->operations(), (QStringList{u"internalChatDetail"_s, u"internalMessages"_s}));
    // No cursor means the newest page is being asked for.
    EXPECT_FALSE(service->calls()[1].before);
    EXPECT_TRUE(model->isLoading());
    service->answer(1, pageOf(run(1, 3), true));
    // The messages appear as soon as the page arrives, while the detail is still open.
    EXPECT_EQ(idsOf(model->messages()), (QStringList{u"m1"_s, u"m2"_s, u"m3"_s}));
    EXPECT_EQ(service->calls().size(), 2) << "the read mark waits for the detail";
    service->answer(0, chatDetail());
    ASSERT_EQ(service->calls().size(), 3);
    EXPECT_EQ(service->calls()[2].operation, u"markInternalChatRead"_s);
    // Loading covers the read mark too and ends only when call 2 is answered.
    EXPECT_TRUE(model->isLoading());
    service->answer(2);
    await(std::move(load));
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(loading.count(), 2);
    EXPECT_TRUE(model->hasOlder());
    EXPECT_EQ(model->title(), u"Cả tiệm"_s);
}

TEST_F(ChatLoading, AFailedPageStillTakesTheDetailAndMarksRead)
{
    fakes::ReportCapture reports;
    // A complete first load, so the calls looked up below with index 1 are the second of their
    // kind, counted from zero.
    loadWith(run(1, 2));
    auto load = model->load();
    service->fail(service->indexOf(u"internalMessages"_s, 1), APIError(500, u"Máy chủ đang bận"_s));
    service->answer(service->indexOf(u"internalChatDetail"_s, 1), chatDetail());
    await(std::move(load));
    EXPECT_EQ(model->errorMessage(), u"Máy chủ đang bận"_s);
    EXPECT_EQ(idsOf(model->messages()), (QStringList{u"m1"_s, u"m2"_s}));
    EXPECT_TRUE(model->detail());
    // One mark from each load: a failed page does not hold back the second.
    EXPECT_EQ(service->count(u"markInternalChatRead"_s), 2);
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"InternalChatViewModel.load"_s);
}

TEST_F(ChatLoading, ACancelledLoadEndsItsDetailAndSaysNothing)
{
    fakes::ReportCapture reports;
    {
        // The scope ends inside the test body, before the checks on what the cancellation left
        // behind.
        CancelScope scope;
        scope.launch([this]() -> QCoro::Task<> { co_await model->load(); });
        scope.cancel();
        EXPECT_TRUE(spinUntil([&] { return !model->isLoading(); }));
    }
    // Calls 0 and 1 are the detail and the page. Both must be cancelled, otherwise the detail
    // would run on after its load had ended.
    EXPECT_TRUE(service->wasCancelled(0));
    EXPECT_TRUE(service->wasCancelled(1));
    EXPECT_EQ(service->count(u"markInternalChatRead"_s), 0);
    EXPECT_FALSE(model->hasError());
    EXPECT_TRUE(reports.entries().isEmpty());
}

TEST_F(ChatLoading, ARefreshMarksReadOnlyForColleaguesNews)
{
    const struct {
        const char* name;
        InternalMessage news;
        int marks;
        int details;
    } cases[] = {
        {"own message", message(u"n1"_s, 30, u"u-me"_s), 0, 0},
        {"a colleague", message(u"n3"_s, 32, u"u-an"_s), 1, 0},
        {"no sender", [] {
             InternalMessage m = message(u"n4"_s, 33);
             m.senderId.reset();
             return m;
         }(), 1, 0},
        // Last: every later page would still hold it, and a page with a system message fetches the detail.
        {"system event", message(u"n2"_s, 34, u"u-an"_s, u"system"_s), 0, 1},
    };
    loadWith(run(1, 3));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The model is kept across the rows, so the counts are compared as differences from here.
        const int marks = service->count(u"markInternalChatRead"_s);
        const int details = service->count(u"internalChatDetail"_s);
        // Marks and details are answered the moment they are asked for, since whether they come at
        // all depends on the row. The page itself is left open and answered by hand below.
        service->responder = [](fakes::MemoryInternalChatService& s, int index) {
            const QString op = s.calls()[index].operation;
            if (op == u"markInternalChatRead"_s)
                s.answer(index);
            else if (op == u"internalChatDetail"_s)
                s.answer(index, chatDetail());
        };
        // Each page repeats what is already shown and adds one message, so only that message can
        // be news.
        QList<InternalMessage> page = model->messages();
        page.append(c.news);
        auto refresh = model->refresh();
        service->answer(next() - 1, pageOf(page, false));
        await(std::move(refresh));
        EXPECT_EQ(model->messages().last().id, c.news.id);
        EXPECT_EQ(service->count(u"markInternalChatRead"_s) - marks, c.marks);
        EXPECT_EQ(service->count(u"internalChatDetail"_s) - details, c.details);
    }
}

TEST_F(ChatLoading, AnUnchangedRefreshFetchesNoDetailButTakesUsersAndPaging)
{
    // The list already holds a system message, which would fetch the detail if it were new. The
    // refresh returns the same messages, so it must not.
    QList<InternalMessage> loaded = run(1, 2);
    loaded.append(message(u"s"_s, 3, u"u-an"_s, u"system"_s));
    loadWith(loaded, true);
    const int before = rows->total();
    auto refresh = model->refresh();
    // Only the data around the messages differs: a user is added and the older-messages flag turns
    // from true to false. Both have to be taken although no row signals a change.
    service->answer(next() - 1, pageOf(loaded, false, {{u"u-an"_s, ChatUser{u"An"_s, {}, {}}}}));
    await(std::move(refresh));
    EXPECT_EQ(rows->total(), before);
    EXPECT_EQ(service->count(u"internalChatDetail"_s), 1) << "only the load's";
    EXPECT_EQ(model->name(u"u-an"_s), u"An"_s);
    EXPECT_FALSE(model->hasOlder());
}

// A quote tapped in the chat pages back at most fifteen pages to find its message.
TEST_F(ChatLoading, FindingAQuotedMessageStopsAfterFifteenPages)
{
    loadWith(run(1000, 1001), true);
    int served = 0;
    // Installed after the first load, so served counts only the pages fetched by the search.
    service->responder = [&served](fakes::MemoryInternalChatService& s, int index) {
        if (s.calls()[index].operation != u"internalMessages"_s)
            return;
        ++served;
        // Every page brings one older message and claims that more exist, so neither an empty page
        // nor the end of the history can stop the search; only the limit can.
        s.answer(index, pageOf({message(u"old%1"_s.arg(served), 1000 - served)}, true));
    };
    EXPECT_FALSE(await(model->ensureLoaded(u"nowhere"_s)));
    EXPECT_EQ(served, 15);
    // The cursor moves with each page: the first asks before m1000, the second before old1, and
    // the fifteenth before old14.
    EXPECT_EQ(service->calls().last().before, u"old14"_s) << "each page before the oldest shown";
}

} // namespace
