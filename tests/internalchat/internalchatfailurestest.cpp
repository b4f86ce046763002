// Every operation of the internal chat that the member started and that fails is reported exactly once under
// its own where-tag, and shows its text where the screen shows failures (the chat's error line, the picker's
// error); a page read in the background is reported and not shown.

#include "internalchat/peoplepicker.h"
#include "internalchattestsupport.h"

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

// The same text goes in with the simulated error and is expected on screen, so it has to pass
// through unaltered.
const QString failure = u"Máy chủ đang bận"_s;

class ChatFailures : public ChatModelTest {};

TEST_F(ChatFailures, EachFailedOperationIsReportedOnceAndShown)
{
    using Start = std::function<QCoro::Task<>(InternalChatViewModel&)>;
    // Each row pairs the tag expected in the report with the operation that must produce it. Only
    // loadOlder has shown set to false: its failure is reported while the error line stays empty.
    const struct {
        const char* where;
        // sendText and leave are awaited inside a coroutine, so whatever they yield is dropped and
        // they fit this type like the others.
        Start start;
        bool shown;
    } cases[] = {
        {"InternalChatViewModel.send",
         [](InternalChatViewModel& m) -> QCoro::Task<> { co_await m.sendText(u"Chào"_s, {}); }, true},
        {"InternalChatViewModel.sendFile",
         [](InternalChatViewModel& m) { return m.sendFile("x", u"a.pdf"_s, u"application/pdf"_s); }, true},
        {"InternalChatViewModel.sendImages",
         [](InternalChatViewModel& m) { return m.sendImages({{"x", u"a.jpg"_s}}); }, true},
        {"InternalChatViewModel.react",
         [](InternalChatViewModel& m) { return m.react(message(u"m1"_s, 1), u"👍"_s); }, true},
        {"InternalChatViewModel.deleteMessage",
         [](InternalChatViewModel& m) { return m.deleteMessage(message(u"m1"_s, 1)); }, true},
        {"InternalChatViewModel.add", [](InternalChatViewModel& m) { return m.add({u"u-an"_s}); }, true},
        {"InternalChatViewModel.remove", [](InternalChatViewModel& m) { return m.remove(u"u-an"_s); }, true},
        {"InternalChatViewModel.setRole", [](InternalChatViewModel& m) { return m.setRole(u"u-an"_s, true); }, true},
        {"InternalChatViewModel.rename", [](InternalChatViewModel& m) { return m.rename(u"Kho"_s); }, true},
        {"InternalChatViewModel.toggleMute", [](InternalChatViewModel& m) { return m.toggleMute(); }, true},
        {"InternalChatViewModel.leave",
         [](InternalChatViewModel& m) -> QCoro::Task<> { co_await m.leave(); }, true},
        {"InternalChatViewModel.loadOlder", [](InternalChatViewModel& m) { return m.loadOlder(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // A fresh model for each row keeps the error text of one failure from satisfying the check
        // of the next.
        make();
        // Loads m1 to m3 and says older messages exist. The react and delete rows need m1, and
        // loadOlder needs something left to fetch.
        loadWith(run(1, 3), true);
        // Created after the load, so only what the operation itself reports is counted.
        fakes::ReportCapture reports;
        // The operation runs up to its service call before handing back the task, so the newest
        // call, at next() - 1, is the one to fail. It is awaited only afterwards; the other way
        // round it would wait for an answer nobody gives.
        auto operation = c.start(*model);
        service->fail(next() - 1, APIError(500, failure));
        await(std::move(operation));
        ASSERT_EQ(reports.entries().size(), 1);
        EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), QString::fromLatin1(c.where));
        EXPECT_EQ(model->errorText(), c.shown ? failure : QString());
        // Checked for every row, so a failed send cannot leave the chat stuck in its sending
        // state.
        EXPECT_FALSE(model->sending()->isSending());
    }
}

// A new chat the picker asks the list for: a failure is reported once, under the picker, and shown in the
// picker; the list's own line stays for its loads.
TEST_F(ChatFailures, ANewChatThatFailsIsReportedOnceAndShownInThePicker)
{
    for (const PeoplePicker::Mode mode : {PeoplePicker::Mode::Group, PeoplePicker::Mode::Direct}) {
        SCOPED_TRACE(int(mode));
        // No cache and no key: the list is here only to carry out the creation.
        InternalChatListViewModel list(service, nullptr, std::nullopt);
        PeoplePicker picker;
        picker.setChatList(&list);
        picker.setMode(mode);
        picker.setName(u"Kho"_s);
        picker.toggle(u"u-an"_s);
        fakes::ReportCapture reports;
        // Taken before submitting, so it is the index the creation call will get. The assertion
        // after the submit confirms that exactly one call was started.
        const int before = next();
        auto submit = picker.submit();
        ASSERT_EQ(next(), before + 1);
        EXPECT_EQ(service->calls()[before].operation,
                  mode == PeoplePicker::Mode::Group ? u"createGroup"_s : u"openDirectChat"_s);
        service->fail(before, APIError(403, failure));
        await(std::move(submit));
        EXPECT_EQ(picker.errorText(), failure);
        ASSERT_EQ(reports.entries().size(), 1);
        EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"PeoplePicker.submit"_s);
        EXPECT_FALSE(list.hasError()) << "the list's own line stays for its loads";
    }
}

TEST_F(ChatFailures, ThePickersLoadAndActionAreReportedOnceAndShown)
{
    // One capture spans both halves of this test, which is why the count is 1 after the load and 2
    // after the action.
    fakes::ReportCapture reports;
    PeoplePicker picker;
    picker.setDirectory(service);
    auto load = picker.load();
    service->fail(next() - 1, APIError(500, failure));
    await(std::move(load));
    EXPECT_FALSE(picker.loading());
    EXPECT_EQ(picker.errorText(), failure);
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"PeoplePicker.load"_s);

    // The co_return after the throw is never reached but makes the lambda a coroutine. The error
    // is therefore kept in the task and surfaces when it is awaited, instead of escaping from the
    // call itself.
    picker.setAction([](QList<QString>, QString) -> QCoro::Task<std::optional<InternalChatSummary>> {
        throw APIError(403, u"Không có quyền"_s);
        co_return std::nullopt;
    });
    picker.setMode(PeoplePicker::Mode::Direct);
    picker.toggle(u"u-an"_s);
    ASSERT_TRUE(picker.canSubmit());
    // A failed action must not announce completion, since a listener could take that as success.
    QSignalSpy done(&picker, &PeoplePicker::done);
    await(picker.submit());
    EXPECT_TRUE(done.isEmpty());
    EXPECT_EQ(picker.errorText(), u"Không có quyền"_s);
    // The picker must leave its busy state after the failure, not only after a success.
    EXPECT_FALSE(picker.busy());
    ASSERT_EQ(reports.entries().size(), 2);
    EXPECT_EQ(reports.entries().last().extras.value(u"where"_s), u"PeoplePicker.submit"_s);
}

} // namespace
