#pragma once

#include "fakes/fakeidentity.h"
#include "fakes/fakeservice.h"
#include "fakes/internalchatstore.h"
#include "fakes/memorysecretstore.h"
#include "fakes/teamstore.h"
#include "foundation/clock.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>
#include <vector>

class EngineServices;
class HarnessHub;

namespace marovelle {
class InternalChatListViewModel;
namespace fakes {
class DemoChatStore;
class InternalChatStore;
class ReportCapture;
} // namespace fakes
class BrowserAppleSignIn;
class BrowserAuthorization;
class BrowserGoogleSignIn;
class FileListCache;
class RestIdentityClient;
class Session;
} // namespace marovelle

// The one session of a QML test, made real: the fake REST and identity services on loopback, a browser that
// the fake identity answers (or that the user cancels in), a private cache and preferences, and a manual
// clock. It becomes the app's "Session" singleton, so it must be touched before any screen that reads
// the session is created.
class SessionHarness : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool browserDeclines MEMBER m_browserDeclines)

public:
    // Hands its session to the engine as the "Session" singleton. (Not default-constructible, so that QML
    // makes the singleton through create().)
    explicit SessionHarness(QQmlEngine* engine);
    ~SessionHarness() override;
    static SessionHarness* create(QQmlEngine* engine, QJSEngine*) { return new SessionHarness(engine); }

    // Signs out if needed, sets up the account again (the password account of CoreReplies, plus the given
    // provider: "", "google.com" or "apple.com"), restores the default replies and signs in by e-mail.
    // `workspace` is the one to land in; `replies` ({method, path, status, body}) replace default replies
    // before the sign-in. Returns once the session shows that workspace.
    Q_INVOKABLE bool signIn(const QString& provider = QString(), const QString& workspace = QStringLiteral("ws-own"),
                            const QVariantList& replies = {});
    Q_INVOKABLE bool waitUntilSignedOut();
    // A scripted reply for a method and path of the REST service (overrides the default until signIn()).
    Q_INVOKABLE void serve(const QString& method, const QString& path, int status, const QString& body);
    // The same, held until releaseHeld(): what the screen shows while the request is on its way.
    Q_INVOKABLE void serveHeld(const QString& method, const QString& path, int status, const QString& body);
    Q_INVOKABLE void releaseHeld();
    // Runs the event loop until the service has seen `count` requests to the method and path.
    Q_INVOKABLE bool waitForRequests(const QString& method, const QString& path, int count);
    Q_INVOKABLE int requestCount(const QString& method, const QString& path) const;
    // A path that never answers (a load that stays running).
    Q_INVOKABLE void serveNothing(const QString& method, const QString& path);
    // The decoded queries of the requests to a method and path, oldest first, each as "key=value&…".
    Q_INVOKABLE QStringList queries(const QString& method, const QString& path) const;
    // The last of them; "" when none came.
    Q_INVOKABLE QString lastQuery(const QString& method, const QString& path) const;
    // A customer register (harnesscustomers.cpp) for the signed-in user: the given wire customers (a JSON
    // array) first, then `count` more ("Khách 1" …), five labels (one whose colour does not parse); search,
    // label filter and paging, label changes and new customers kept. Call after signIn().
    Q_INVOKABLE void serveCustomers(int count, const QString& firstJson = QString());
    // An order list (harnessorders.cpp) of `count` orders "DH0001" … over three statuses, searchable by
    // number, filtered by status and paged, and one active order option ("Số bàn"). Pages from `heldFrom` on
    // (0: none) wait until releaseHeld(): the list asks for a next page by itself as soon as its rows near the
    // end, which may be before the test looks. Call after signIn().
    Q_INVOKABLE void serveOrders(int count, int heldFrom = 0);
    // The web addresses the screens opened (a shipment's tracking page), in order.
    Q_INVOKABLE QStringList openedPages() const;
    // Serves a picture (a QR-like pattern, PNG) at `path` of the fake service and returns its full address.
    Q_INVOKABLE QString servePicture(const QString& path);
    Q_INVOKABLE QString lastBody(const QString& method, const QString& path) const;
    // A team (harnessteam.cpp) for the workspace on the fake's team store: the signed-in user, a colleague
    // with a group, an option and a customer id no screen shows, a pending invitation with a link, the system
    // group, "Sale" (a label in its scope), "Kho" (nothing) and, where the user is not the owner, "Quản lý"
    // (members and groups management) holding her unless `userManages` is false; three labels. The members
    // route also feeds the session's permissions. Call after signIn().
    Q_INVOKABLE void serveTeam(const QString& workspaceId, bool userManages = true);
    // The link the team store hands out for the next invitation ("" for none).
    Q_INVOKABLE void setNextInviteUrl(const QString& url);
    // The invoice sheet's MISA (harnessinvoices.cpp): `channels` channels ("misa-1" …) and a catalogue of
    // "Bánh kem dâu" (BK01, 125 at 8 %), "Trà đào cam sả" (TD01, 995 at 10 %), "Bánh mì thịt nướng" (BM02,
    // 25000 at 8.5 %) and `extraItems` of "Bánh quy bơ số N" (BQ-N); a lookup that finds nothing, an invoice
    // reply with a total and a reference, and no customer record. Call after signIn().
    Q_INVOKABLE void serveMisa(int channels, int extraItems = 0);
    // The payment QR sheet's service: two banks, two saved accounts ("acc-1" the default, with holder and
    // label; "acc-2" without), deletions and default changes kept, payable orders of "cus-1" (DH0001 with a
    // payment code, DH0002 without, DH0003 cancelled) and of "cus-2" (DH0004), generation answering with
    // `pictureUrl`, and message sends. Call after signIn().
    Q_INVOKABLE void servePaymentQR(const QString& pictureUrl);
    // Chat message sends that succeed, except text messages when `textStatus` is not 200.
    Q_INVOKABLE void serveMessageSends(int textStatus);
    // The bodies of the requests to a method and path ("*" for one segment), oldest first.
    Q_INVOKABLE QStringList bodies(const QString& method, const QString& path) const;
    Q_INVOKABLE QString clipboardText() const;
    // The internal chat (harnessreminders.cpp) on the fake's chat store, the clock being the session's: the
    // group "Cả tiệm" of the signed-in user (an admin of it when `admin`), "Lê Thu" and "Trần Văn Minh", and
    // unless `empty` three reminders: Thu's one-off that has fired and is finished, the user's weekly one on
    // Saturday 18/11/2023 09:30 with a description, and Thu's daily one from 16/11/2023 08:00 until
    // 31/12/2023. Returns the chat's id. Call after signIn().
    Q_INVOKABLE QString serveReminders(bool admin = true, bool empty = false);
    // One more reminder in a chat of that store: "createdBy", "title", "description", "firstAt" (a date),
    // "unit", "interval", "weekdays", "endsAt", "enabled". Returns its id.
    Q_INVOKABLE QString addReminder(const QString& chatId, const QVariantMap& fields);
    // The store's reminder lists are held until releaseHeld(), each with what the store held when it was asked.
    Q_INVOKABLE void holdReminderLists();
    // The session's clock, as the screens read "now".
    Q_INVOKABLE QDateTime now() const;
    Q_INVOKABLE void advanceClock(int milliseconds);
    Q_INVOKABLE bool accountExists() const;
    // The internal chat (harnessinternalchat.cpp): a store for the signed-in user "u-lan" in "ws-own" with the
    // colleagues "u-minh" (Trần Văn Minh), "u-thu" (Lê Thu) and "u-dung" (Đặng Dũng), whose new messages carry
    // the harness clock's time; the main views' realtime hub becomes the harness's (offline until told,
    // sleeping on the harness clock, woken by wakeHub()); error reports are kept from here on. Call after
    // signIn().
    Q_INVOKABLE void serveInternalChat();
    Q_INVOKABLE QString addInternalChat(const QString& type, const QString& name, const QStringList& memberIds);
    // `count` messages of one sender ("Tin 1" …), one a minute from now on; returns the last id.
    Q_INVOKABLE QString postInternal(const QString& chatId, const QString& senderId, int count,
                                     const QString& content = QString(), const QStringList& mentions = {});
    // A reminder of `creatorId` fires into the chat.
    Q_INVOKABLE QString fireInternalReminder(const QString& chatId, const QString& creatorId, const QString& title);
    // A text of a member that quotes another message of the chat; returns its id.
    Q_INVOKABLE QString replyInternal(const QString& chatId, const QString& senderId, const QString& content,
                                      const QString& quotedId);
    // Sends of messages are refused with this status from now on; 0 lets the store take them again.
    Q_INVOKABLE void failInternalSends(int status);
    Q_INVOKABLE void markInternalRead(const QString& chatId);
    Q_INVOKABLE void setInternalPageSize(int size);
    // The workspace's list model over the session's API client (the main view's), reloaded once.
    Q_INVOKABLE QObject* internalChatList();
    Q_INVOKABLE void setHubConnected(bool connected);
    // An event of "internalChat" or "conversations" wakes the sleepers of that topic.
    Q_INVOKABLE void wakeHub(const QString& topic);
    // The durations, in milliseconds, of the sleeps on the hub that wait now.
    Q_INVOKABLE QVariantList hubSleeps() const;
    // A tapped internal-chat notification of the current workspace.
    Q_INVOKABLE void openInternalChatNotification(const QString& chatId);
    Q_INVOKABLE QString pendingInternalChat() const;
    // The reports since serveInternalChat(), each as its message and its extras ("chat=…").
    Q_INVOKABLE QStringList internalReports() const;
    // Files to pick, in the harness's folder, as file addresses: a PNG picture of that size, and a sparse file
    // of `size` bytes.
    Q_INVOKABLE QUrl writePicture(const QString& name, int width, int height);
    Q_INVOKABLE QUrl writeSparseFile(const QString& name, qint64 size);
    Q_INVOKABLE QString accountEmail() const;
    Q_INVOKABLE QString accountPassword() const;

    // Signs in to "ws-own" of the try-out's data set as the demo service serves it (its customers, orders,
    // catalogue and order form); the order screens print through the engine's printer store, as the app's do.
    // Later signIn() calls go back to the plain replies and to screens without printers.
    Q_INVOKABLE bool signInDemo();

    // The hostile data set (harnesshostile.cpp): signs in to "ws-own" of the try-out's data set with every
    // text that the screens show wrapped in markup and a picture on a listener of the harness
    // (hostiletext.h). Later signIn() calls go back to the plain replies.
    Q_INVOKABLE bool signInHostile();
    // A text as the hostile data set holds it.
    Q_INVOKABLE QString hostile(const QString& text) const;
    // An address on the listener, and the paths of the requests that reached it so far.
    Q_INVOKABLE QString listenerUrl(const QString& path) const;
    Q_INVOKABLE QStringList listenerPaths() const;
    // The addresses that the engine's network (the app's, which refuses every request) was asked for since
    // signInHostile(), oldest first.
    Q_INVOKABLE QStringList refusedAddresses() const;

private:
    QTemporaryDir m_folder;
    marovelle::fakes::FakeService m_service;
    marovelle::fakes::FakeIdentity m_identity{m_service};
    QNetworkAccessManager m_network;
    QNetworkAccessManager m_browserNetwork;
    marovelle::fakes::MemorySecretStore m_keyring;
    marovelle::fakes::FakeBrowser m_browser;
    marovelle::fakes::FakeBrowser m_pageBrowser; // the engine's browser for the screens' links
    marovelle::ManualClock m_clock;
    bool m_browserDeclines = false;
    marovelle::fakes::ReplyGate m_held;
    std::unique_ptr<QSettings> m_preferences;
    std::unique_ptr<marovelle::FileListCache> m_cache;
    std::unique_ptr<marovelle::RestIdentityClient> m_identityClient;
    std::unique_ptr<marovelle::BrowserAuthorization> m_authorization;
    std::unique_ptr<marovelle::BrowserGoogleSignIn> m_google;
    std::unique_ptr<marovelle::BrowserAppleSignIn> m_apple;
    std::unique_ptr<marovelle::Session> m_session;
    QPointer<EngineServices> m_engineServices;
    std::shared_ptr<marovelle::fakes::TeamStore> m_team;
    std::shared_ptr<marovelle::fakes::InternalChatStore> m_chats;
    std::shared_ptr<marovelle::fakes::InternalChatStore> m_internal;
    std::unique_ptr<HarnessHub> m_hub;
    std::unique_ptr<marovelle::fakes::ReportCapture> m_reports;
    std::vector<std::unique_ptr<marovelle::InternalChatListViewModel>> m_internalLists;
    // The hostile data set: its pictures' listener, whether the next sign-in installs it, its chat store.
    std::unique_ptr<marovelle::fakes::FakeService> m_listener;
    bool m_hostileNext = false;
    qint64 m_refusedMark = 0; // the engine network's count of refused requests at signInHostile()
    bool m_demoNext = false;
    std::shared_ptr<marovelle::fakes::DemoChatStore> m_demoChats;
    void installHostileData();
};
