/*
 * Drives the account deletion and profile editors through sign-ins and requests served by fakes,
 * and checks what a screen bound to them would show. Each test signs in first, then hands the live
 * session to an editor, whose confirm, save and refresh calls return before their work ends. The
 * tests therefore check the immediate state right after the call, then spin the event loop until a
 * flag, signal or request count shows the outcome. The browser's answer is steered by
 * browserDeclines and the service's by replies installed before the call that needs them.
 */
#include "fakes/reportcapture.h"
#include "session/deleteaccounteditor.h"
#include "session/profileeditor.h"
#include "sessionflowfixture.h"

#include <QSignalSpy>

using namespace marovelle;
using namespace marovelle::testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

using fakes::CoreReplies;
using fakes::FakeReply;
using fakes::ReplyGate;
using Method = Session::LoginMethod;

class EditorTest : public SessionFlowTest {
protected:
    // An empty provider leaves the plain password account. A provider is linked before signing in,
    // so the session meets the account with it already in place.
    void signInWith(const QString& provider)
    {
        if (!provider.isEmpty())
            identity.linkProvider(CoreReplies::userId(), email(), provider);
        signIn();
    }
};

} // namespace

TEST_F(EditorTest, TheConfirmControlFollowsTheMethodTheEmailAndThePassword)
{
    const struct {
        const char* name;
        QString provider;
        Method method;
        QString typed;
        QString password;
        bool canConfirm;
    } cases[] = {
        {"Apple, matching", u"apple.com"_s, Method::Apple, u" LAN@TiemBanh.vn "_s, u""_s, true},
        {"Apple, another address", u"apple.com"_s, Method::Apple, u"lan@tiembanh"_s, u""_s, false},
        {"Google, matching", u"google.com"_s, Method::Google, u"lan@tiembanh.vn"_s, u""_s, true},
        {"password, no password yet", u""_s, Method::Password, u"lan@tiembanh.vn"_s, u""_s, false},
        {"password of spaces", u""_s, Method::Password, u"lan@tiembanh.vn"_s, u"   "_s, true},
        {"password, another address", u""_s, Method::Password, u"minh@tiembanh.vn"_s, u"x"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signInWith(c.provider);
        DeleteAccountEditor editor;
        editor.setSession(session.get());
        EXPECT_EQ(editor.method(), c.method);
        // Nothing is typed yet, so even the Apple and Google rows, which need no password, must
        // start with the control off.
        EXPECT_FALSE(editor.canConfirm());
        editor.setTypedEmail(c.typed);
        editor.setPassword(c.password);
        EXPECT_EQ(editor.canConfirm(), c.canConfirm);
        EXPECT_EQ(editor.accountEmail(), email());
        EXPECT_EQ(editor.ownedWorkspaces(), QStringList{u"Tiệm Bánh Lan"_s});
        // Each row needs a fresh sign-in. Links are added to the same user, so without removing
        // the account the Apple link of the first row would still be there for the Google and
        // password rows.
        session.reset();
        identityClient.reset();
        keyring.entries.clear();
        identity.remove(CoreReplies::userId()); // back to a password account only
        identity.addPasswordAccount(CoreReplies::userId(), email(), password());
    }

    // Without a signed-in user the method is unknown and nothing can be confirmed.
    makeSession(false);
    DeleteAccountEditor editor;
    editor.setSession(session.get());
    // The right address is typed, so it is the missing user and not a mismatch that keeps the
    // control off.
    editor.setTypedEmail(email());
    EXPECT_EQ(editor.method(), Method::Undetermined);
    EXPECT_FALSE(editor.canConfirm());
}

TEST_F(EditorTest, FailuresShowUnderTheControlExceptTheUsersOwnCancellations)
{
    signInWith(u"google.com"_s);
    DeleteAccountEditor editor;
    editor.setSession(session.get());
    editor.setTypedEmail(email());
    QSignalSpy finished(&editor, &DeleteAccountEditor::finished);
    fakes::ReportCapture reports;

    // Cancelled in the browser: no text, the controls come back, the failure is still reported.
    browserDeclines = true;
    editor.confirm();
    // Checked before the event loop runs again: confirm() marks the editor as working at once, and
    // that turns canConfirm() off although the typed address still matches, which blocks a second
    // deletion meanwhile.
    EXPECT_TRUE(editor.working());
    EXPECT_FALSE(editor.canConfirm());
    ASSERT_TRUE(spinUntil([&] { return !editor.working(); }));
    EXPECT_FALSE(editor.hasError());
    ASSERT_EQ(reports.entries().size(), 1);
    EXPECT_EQ(reports.entries().first().extras.value(u"where"_s), u"DeleteAccountEditor.run"_s);

    // The service's refusal is shown, and the sheet stays.
    browserDeclines = false;
    service.on("DELETE", u"/api/account"_s, FakeReply::json(409, R"({"message":"Không xóa được lúc này"})"));
    editor.confirm();
    ASSERT_TRUE(spinUntil([&] { return !editor.working(); }));
    // The text comes from the "message" field of the 409 body, not from a general wording for the
    // status.
    EXPECT_EQ(editor.errorText(), u"Không xóa được lúc này"_s);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(editor.typedEmail(), email());

    // A new attempt clears the text; success closes the sheet.
    service.on("DELETE", u"/api/account"_s, FakeReply::json(CoreReplies::accountDeletionJson()));
    editor.confirm();
    // The old text goes as the attempt starts, before any reply can have arrived.
    EXPECT_FALSE(editor.hasError());
    ASSERT_TRUE(spinUntil([&] { return finished.count() == 1; }));
    EXPECT_FALSE(editor.working());
}

TEST_F(EditorTest, ACancelledAppleRequestSaysAndReportsNothing)
{
    signInWith(u"apple.com"_s);
    DeleteAccountEditor editor;
    editor.setSession(session.get());
    editor.setTypedEmail(email());
    fakes::ReportCapture reports;
    QSignalSpy errors(&editor, &DeleteAccountEditor::errorTextChanged);
    QSignalSpy working(&editor, &DeleteAccountEditor::workingChanged);
    browserDeclines = true;
    editor.confirm();
    // working() cannot mark the end here, because a cancelled Apple request never turns it on. The
    // followed redirect is awaited instead, and the pending events then run so that a deletion
    // wrongly started would have its chance to show.
    ASSERT_TRUE(spinUntil([&] { return redirectsFollowed == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(requestCount("DELETE", u"/api/account"_s), 0);

    // Accepted: the nonce whose hash Apple signed goes into the deletion, and the sheet closes.
    browserDeclines = false;
    QSignalSpy finished(&editor, &DeleteAccountEditor::finished);
    editor.confirm();
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(identity.revokedAppleCodes().size(), 1);
    EXPECT_EQ(errors.count(), 0) << "the cancellation left no text";
    // The two changes are on and off for the accepted attempt; the cancelled one would have added
    // two more.
    EXPECT_EQ(working.count(), 2) << "only the accepted attempt ran a deletion";
    EXPECT_TRUE(reports.entries().isEmpty());
}

TEST_F(EditorTest, ProfileTitleAvatarAndRename)
{
    ProfileEditor profile;
    EXPECT_EQ(profile.title(), u"Tài khoản"_s);
    EXPECT_EQ(profile.avatarName(), u"?"_s);
    EXPECT_EQ(profile.versionLine(), BundleInfo::current().versionLine());

    // This user has no name, so the title keeps its placeholder and the avatar falls back to the
    // email.
    service.on("POST", u"/api/auth/login"_s,
               FakeReply::json(R"({"user":{"id":"u-lan","email":"lan@tiembanh.vn"},"workspaces":[)"
                               R"({"id":"ws-own","name":"Tiệm Bánh Lan","owner_id":"u-lan"}]})"));
    signIn();
    profile.setSession(session.get());
    EXPECT_EQ(profile.title(), u"Tài khoản"_s);
    EXPECT_EQ(profile.avatarName(), email());
    EXPECT_TRUE(profile.canManageMembers()); // the owner holds every permission
    // A leftover draft must not survive: startRename() overwrites it with the current name, which
    // is empty here and "Lan Anh" once the rename below is saved.
    profile.setNameDraft(u"còn lại từ lần trước"_s);
    profile.startRename();
    EXPECT_EQ(profile.nameDraft(), u""_s);

    profile.setNameDraft(u"   "_s);
    profile.saveName();
    ASSERT_TRUE(spinUntil([&] { return profile.hasRenameError(); }));
    EXPECT_EQ(profile.renameError(), u"Tên không được để trống và tối đa 60 ký tự"_s);
    EXPECT_EQ(profile.nameDraft(), u"   "_s); // kept for another try
    profile.dismissRenameError();
    EXPECT_FALSE(profile.hasRenameError());

    QSignalSpy titles(&profile, &ProfileEditor::profileChanged);
    // Outer spaces are dropped and the inner pair becomes one, so " Lan  Anh " ends up as "Lan
    // Anh".
    profile.setNameDraft(u" Lan  Anh "_s);
    profile.saveName();
    ASSERT_TRUE(titles.wait(30000));
    EXPECT_EQ(profile.title(), u"Lan Anh"_s);
    EXPECT_EQ(profile.avatarName(), u"Lan Anh"_s);
    profile.startRename();
    EXPECT_EQ(profile.nameDraft(), u"Lan Anh"_s);
}

TEST_F(EditorTest, ShowingTheProfileRefreshesAtMostEveryFiveSecondsAndPullingAlways)
{
    signIn();
    ProfileEditor profile;
    profile.setSession(session.get());
    // A refresh shows as one more login request, so this count tells whether an appearance asked
    // the service.
    const auto logins = [&] { return requestCount("POST", u"/api/auth/login"_s); };

    profile.appeared();
    ASSERT_TRUE(spinUntil([&] { return logins() == 1; }));
    profile.disappeared();
    clock.advance(4s);
    profile.appeared(); // too soon: asks nothing

    // Pulling asks all the same. Its request, seen at the service after the one the appearance would have
    // made, shows that the appearance made none.
    ReplyGate pulled;
    // Holding the reply keeps the refresh open long enough to see refreshing() stay on after the
    // request has arrived; until the gate is released it cannot end.
    service.on("POST", u"/api/auth/login"_s, FakeReply::json(CoreReplies::loginJson()).heldBy(pulled));
    profile.refresh();
    EXPECT_TRUE(profile.refreshing());
    ASSERT_TRUE(pulled.waitForArrivals(1));
    EXPECT_TRUE(profile.refreshing());
    pulled.release();
    ASSERT_TRUE(spinUntil([&] { return !profile.refreshing(); }));
    // The appearance at 4 s added nothing and the pull added one, hence 2; a request from that
    // appearance would have made it 3.
    EXPECT_EQ(logins(), 2);

    // Five seconds after the last refresh, showing the profile asks again.
    profile.disappeared();
    // The wait counts from the pull, and exactly five seconds is already enough.
    clock.advance(5s);
    profile.appeared();
    ASSERT_TRUE(spinUntil([&] { return logins() == 3; }));
}
