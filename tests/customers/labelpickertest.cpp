/*
 * Tests a label picker whose saves stay open until the test answers them, so its state can be
 * checked both during and after a save. A toggle changes the marks, calls the save function with
 * the full selection and runs the work in the fixture's scope. Answering with nullopt confirms the
 * marks; answering with a text brings the old ones back. As the scope and the held saves belong to
 * the fixture, a save can outlast its picker.
 */
#include "customers/labelpicker.h"
#include "foundation/cancellation.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace marovelle;

namespace {

// A save the test answers: each call waits until the test hands it its result.
struct HeldSaves {
    QList<QStringList> asked;
    QList<std::function<void(std::optional<QString>)>> pending;

    LabelPicker::Save save()
    {
        // The returned function keeps a pointer to this object, so the HeldSaves has to outlive
        // the pickers that use it.
        return [this](QStringList ids) { return hold(std::move(ids)); };
    }
    QCoro::Task<std::optional<QString>> hold(QStringList ids)
    {
        asked.append(ids);
        // Shared between the waiting coroutine and the stored callback, so either may go first.
        auto result = std::make_shared<std::optional<QString>>();
        Suspension wait([this, result](Suspension::Completion done) {
            // The value is stored before done() is called, because the resumed coroutine reads it
            // straight away.
            pending.append([result, done = std::move(done)](std::optional<QString> value) {
                *result = std::move(value);
                done();
            });
        }, {});
        co_await wait;
        co_return std::optional<QString>(*result);
    }
    // Answers the oldest save first, and takes it off the list before calling it. There has to be
    // one waiting.
    void answer(std::optional<QString> result) { pending.takeFirst()(std::move(result)); }
};

} // namespace

class LabelPickerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The scope ends first; then the events still queued are run while the fixture's members
        // exist.
        scope.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    std::unique_ptr<LabelPicker> make(QStringList selected)
    {
        return std::make_unique<LabelPicker>(u"Chị Lan"_s, std::move(selected), saves.save(),
                                             [this](std::function<QCoro::Task<>()> work) { scope->launch(std::move(work)); });
    }

    HeldSaves saves;
    std::unique_ptr<CancelScope> scope = std::make_unique<CancelScope>();
};

TEST_F(LabelPickerTest, EachToggleSavesTheWholeSelectionAndAFailureRestoresTheMarks)
{
    // The sent list is expected twice: as the marks while the save runs and as the ids handed to
    // the save. Tapping a with a and b marked gives b alone for both.
    const struct {
        const char* what;
        QStringList start;
        QString tapped;
        QStringList sent;
        std::optional<QString> result;
        QStringList after;
    } cases[] = {
        {"append at the end", {u"a"_s}, u"b"_s, {u"a"_s, u"b"_s}, std::nullopt, {u"a"_s, u"b"_s}},
        {"remove", {u"a"_s, u"b"_s}, u"a"_s, {u"b"_s}, std::nullopt, {u"b"_s}},
        {"unknown ids survive", {u"gone"_s, u"a"_s}, u"b"_s, {u"gone"_s, u"a"_s, u"b"_s}, std::nullopt,
         {u"gone"_s, u"a"_s, u"b"_s}},
        {"a returned text fails", {u"a"_s}, u"b"_s, {u"a"_s, u"b"_s}, u"Không có quyền"_s, {u"a"_s}},
        {"an empty text fails too", {u"a"_s}, u"a"_s, {}, u""_s, {u"a"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one HeldSaves, so the previous row's request has to go.
        saves.asked.clear();
        auto picker = make(c.start);
        picker->toggle(c.tapped);
        EXPECT_EQ(picker->selected(), c.sent) << "the mark changes before the save ends";
        EXPECT_TRUE(picker->busy());
        ASSERT_EQ(saves.asked, QList<QStringList>{c.sent});
        saves.answer(c.result);
        EXPECT_EQ(picker->selected(), c.after);
        EXPECT_FALSE(picker->busy());
        // Holds for success too, where both sides are nullopt; an empty text is still an error.
        EXPECT_EQ(picker->error(), c.result);
        picker->dismissError();
        EXPECT_FALSE(picker->hasError());
        EXPECT_EQ(picker->selected(), c.after) << "closing the alert keeps the restored marks";
    }
}

TEST_F(LabelPickerTest, NoToggleWhileASaveRunsAndAClosedSheetIsNeverTouched)
{
    auto picker = make({});
    picker->toggle(u"a"_s);
    picker->toggle(u"b"_s);
    // Had this tap counted, a would be unmarked; the list checked below still holds it.
    picker->toggle(u"a"_s);
    EXPECT_EQ(saves.asked.size(), 1);
    EXPECT_EQ(picker->selected(), QStringList{u"a"_s});

    saves.answer(std::nullopt);
    picker->toggle(u"b"_s);
    EXPECT_EQ(saves.asked.size(), 2) << "idle again";

    // The sheet closes while the save runs: the save still finishes, into nothing.
    picker.reset();
    // The picker is gone by now, so the failure has no marks to restore and no error to show.
    saves.answer(u"Lỗi"_s);
    EXPECT_TRUE(saves.pending.isEmpty());
}
