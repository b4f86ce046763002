/*
 * Tests the reminder list model of one chat against a scripted service, covering loading,
 * permissions, saving, switching, deleting and cancellation. The service notes each request, waits
 * at a gate and then answers or throws, so a test can hold a request midway and look at the model.
 * The fixture rebuilds model and item model tester together, with a manual clock and a fixed time
 * zone. Most checks compare the model's rows and error text with the exact list of requests sent.
 * The last test puts an editor on top of the model and follows an error text from one to the
 * other.
 */
#include "api/apierror.h"
#include "fakes/callgate.h"
#include "fakes/reportcapture.h"
#include "foundation/clock.h"
#include "remindertestsupport.h"
#include "reminders/internalremindersviewmodel.h"
#include "reminders/remindereditor.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QScopeGuard>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;
using namespace marovelle::testing;

namespace {

// Answers from a script; loads and changes each wait at their own gate while it is closed.
class ScriptedReminders final : public InternalReminderService {
public:
    // Each request is noted before it waits at its gate, so a call that is still held already
    // shows here.
    QStringList calls;
    QList<ReminderDraft> drafts;
    InternalRemindersPage page;
    std::optional<APIError> loadError;
    std::optional<APIError> changeError;
    fakes::CallGate loads;
    fakes::CallGate changes;

    QCoro::Task<InternalRemindersPage> reminders(QString chatId) override
    {
        calls.append(u"list "_s + chatId);
        // The error is read after the gate, so one set while the load is held still applies to it.
        co_await loads.pass();
        if (loadError)
            throw *loadError;
        // A copy goes out, and no change request edits the page. A reload therefore brings back
        // the rows the test put there, which is how the tests tell a reload from a local edit.
        co_return InternalRemindersPage(page);
    }
    QCoro::Task<InternalReminder> createReminder(QString, ReminderDraft draft) override
    {
        calls.append(u"create"_s);
        drafts.append(draft);
        co_return co_await change();
    }
    QCoro::Task<InternalReminder> updateReminder(QString, QString id, ReminderDraft draft) override
    {
        calls.append(u"update "_s + id);
        drafts.append(draft);
        co_return co_await change();
    }
    QCoro::Task<InternalReminder> setReminderEnabled(QString, QString id, bool enabled) override
    {
        calls.append(u"switch "_s + id + (enabled ? u" on"_s : u" off"_s));
        co_return co_await change();
    }
    QCoro::Task<> deleteReminder(QString, QString id) override
    {
        calls.append(u"delete "_s + id);
        co_await change();
    }

private:
    // All four kinds of change end here and share one gate and one error. The answer is a blank
    // reminder, so tests check the recorded calls and drafts, not the returned value.
    QCoro::Task<InternalReminder> change()
    {
        co_await changes.pass();
        if (changeError)
            throw *changeError;
        co_return InternalReminder{};
    }
};

class Reminders : public ::testing::Test {
public:
    void SetUp() override
    {
        // The three creators cover the cases for a name: the current user, a user listed in the
        // page, and one the page doesn't know.
        service->page = {{reminder(u"r-1"_s, u"u-lan"_s), reminder(u"r-2"_s, u"u-minh"_s), reminder(u"r-3"_s, u"u-gone"_s)},
                         {{u"u-minh"_s, ChatUser{u"Minh"_s, {}, {}}}}};
        make(false);
    }
    void make(bool admin)
    {
        // The tester watches the old model's item model, so it goes before that model is replaced.
        tester.reset();
        model = std::make_unique<InternalRemindersViewModel>(u"c-1"_s, service, u"u-lan"_s, admin);
        model->setClock(clock);
        model->setTimeZone(QTimeZone("Asia/Ho_Chi_Minh"));
        tester = std::make_unique<QAbstractItemModelTester>(model->itemModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    // Passes the model's check as it stands; tests spoil one field at a time to get a refusal.
    ReminderDraft valid() const
    {
        ReminderDraft draft = ReminderDraft::fresh(clock.now());
        draft.title = u"Kiểm kho"_s;
        return draft;
    }

    std::shared_ptr<ScriptedReminders> service = std::make_shared<ScriptedReminders>();
    ManualClock clock{local("Asia/Ho_Chi_Minh", 2025, 3, 1, 10, 0)};
    fakes::ReportCapture reports;
    std::unique_ptr<InternalRemindersViewModel> model;
    // Declared after the model so that it is destroyed before it.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(Reminders, OnlyAFirstLoadShowsLoadingAndFailuresAreReportedOnce)
{
    QSignalSpy loading(model.get(), &InternalRemindersViewModel::isLoadingChanged);
    // With the gate closed the load stops halfway, which leaves the loading state on long enough
    // to be seen.
    service->loads.close();
    auto first = model->load();
    EXPECT_TRUE(model->isLoading());
    service->loads.open();
    await(std::move(first));
    // One change switches loading on and one switches it off; the count stays at 2 through the
    // failing reload below.
    EXPECT_EQ(loading.count(), 2);
    EXPECT_EQ(model->items().size(), 3);

    service->loadError = APIError(500, u"Máy chủ đang bận"_s);
    await(model->load());
    EXPECT_EQ(loading.count(), 2) << "a list that shows rows reloads without the loading state";
    EXPECT_EQ(model->items().size(), 3);
    EXPECT_EQ(model->errorMessage(), u"Máy chủ đang bận"_s);
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"InternalRemindersViewModel.load"_s);
    service->loadError.reset();
    await(model->load());
    EXPECT_FALSE(model->hasError());
}

TEST_F(Reminders, WhoManagesAndWhoCreated)
{
    await(model->load());
    const QList<InternalReminder>& items = model->items();
    EXPECT_TRUE(model->canManage(items[0]));
    EXPECT_FALSE(model->canManage(items[1]));
    EXPECT_EQ(model->creatorName(items[0]), u"bạn"_s);
    EXPECT_EQ(model->creatorName(items[1]), u"Minh"_s);
    EXPECT_EQ(model->creatorName(items[2]), u"Người dùng đã xóa"_s);
    // This replaces the model, so the items reference above must not be used from here on.
    make(true);
    await(model->load());
    EXPECT_TRUE(model->canManage(u"r-2"_s)) << "an admin of the chat manages every reminder";
}

TEST_F(Reminders, ASaveRefusedByTheCheckSendsNothing)
{
    ReminderDraft blank = valid();
    blank.title = u"  "_s;
    EXPECT_FALSE(await(model->save(blank, std::nullopt)));
    EXPECT_EQ(model->errorMessage(), u"Nhập tiêu đề nhắc nhở"_s);
    EXPECT_TRUE(service->calls.isEmpty());

    ReminderDraft past = valid();
    // A time equal to now is already refused; the reminder has to lie strictly ahead.
    past.remindAt = clock.now(); // "now" is the model's clock
    EXPECT_FALSE(await(model->save(past, std::nullopt)));
    EXPECT_EQ(model->errorMessage(), u"Thời gian nhắc phải ở tương lai"_s);

    EXPECT_TRUE(await(model->save(valid(), u"r-1"_s)));
    // The list holds only the third save's requests, so the draft with the past time sent nothing
    // either. Passing an id makes the save an update, followed by a reload.
    EXPECT_EQ(service->calls, (QStringList{u"update r-1"_s, u"list c-1"_s}));
    EXPECT_FALSE(model->hasError()) << "the reload after a save clears the text";
}

TEST_F(Reminders, AFailedSwitchShowsItsTextUntilTheReloadClearsIt)
{
    await(model->load());
    service->changeError = APIError(403, u"Bạn không có quyền"_s);
    // The change fails at once, but the reload that follows is held here. Without the closed gate
    // the reload could clear the text before it is checked.
    service->loads.close();
    auto toggle = model->setEnabled(model->items()[1], false);
    EXPECT_EQ(model->errorMessage(), u"Bạn không có quyền"_s);
    // The first call is the initial load and is skipped. A failed switch still asks for the list
    // again, to show what the service holds.
    EXPECT_EQ(service->calls.mid(1), (QStringList{u"switch r-2 off"_s, u"list c-1"_s}));
    service->loads.open();
    await(std::move(toggle));
    EXPECT_FALSE(model->hasError());
    EXPECT_TRUE(model->items()[1].enabled) << "the stored state";
    ASSERT_EQ(reports.entries().size(), 1) << "reported like a failed load";
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"InternalRemindersViewModel.setEnabled"_s);
}

TEST_F(Reminders, DeletingRemovesLocallyWithoutAListRequest)
{
    await(model->load());
    await(model->remove(model->items()[0]));
    EXPECT_EQ(service->calls, (QStringList{u"list c-1"_s, u"delete r-1"_s}));
    // The service's page still has three reminders, so two rows here mean the model removed one
    // itself.
    ASSERT_EQ(model->items().size(), 2);
    EXPECT_EQ(model->items()[0].id, u"r-2"_s);

    service->changeError = APIError(500, u"Không xoá được"_s);
    await(model->remove(model->items()[0]));
    // A failed delete keeps its row and doesn't reload either: a reload would bring the count back
    // to 3 and clear the text.
    EXPECT_EQ(model->items().size(), 2);
    EXPECT_EQ(model->errorMessage(), u"Không xoá được"_s);
}

TEST_F(Reminders, AChangeCutShortByTheModelGoingAwaySaysNothing)
{
    await(model->load());
    // Holds the save after its request has gone out, so the cancellation meets it in the middle.
    service->changes.close();
    bool ended = false;
    bool resumed = false;
    {
        CancelScope scope;
        scope.launch([&]() -> QCoro::Task<> {
            // The guard runs however the coroutine ends, while the line after the await runs only
            // if the save returns normally. The two flags together tell a cancelled caller from a
            // resumed one.
            const auto end = qScopeGuard([&] { ended = true; });
            co_await model->save(valid(), std::nullopt);
            resumed = true;
        });
        scope.cancel();
        EXPECT_TRUE(spinUntil([&] { return ended; }));
    }
    EXPECT_FALSE(resumed) << "the caller ends with the cancellation";
    EXPECT_FALSE(model->hasError());
    EXPECT_TRUE(reports.entries().isEmpty());
    EXPECT_EQ(service->calls.last(), u"create"_s) << "no reload after a cut-short save";
}

} // namespace

namespace {

TEST_F(Reminders, AFailedEditorSaveKeepsTheFormAndMovesTheText)
{
    await(model->load());
    ReminderEditor editor(model.get(), model->items()[0], clock.now(), QTimeZone("Asia/Ho_Chi_Minh"));
    EXPECT_FALSE(editor.isNew());
    editor.state().draft.title = u"Kiểm kho tối"_s;
    service->changeError = APIError(500, u"Không lưu được"_s);
    EXPECT_FALSE(await(editor.save()));
    EXPECT_EQ(editor.error(), u"Không lưu được"_s);
    EXPECT_FALSE(model->hasError()) << "the text moved into the form";
    EXPECT_EQ(editor.state().draft.title, u"Kiểm kho tối"_s);
    EXPECT_FALSE(editor.saving());

    service->changeError.reset();
    EXPECT_TRUE(await(editor.save()));
    // The failed save is followed directly by the second update, so only the successful one
    // reloads the list.
    EXPECT_EQ(service->calls.mid(1), (QStringList{u"update r-1"_s, u"update r-1"_s, u"list c-1"_s}));
    EXPECT_EQ(service->drafts.last().title, u"Kiểm kho tối"_s);
}

} // namespace
