// The rows of the cancelled-operations table for the chats, the assistant, the people picker, the reminders and
// the team.

#include "cancelledoperations.h"
#include "shownstate.h"
#include "conversations/apiassistantservice.h"
#include "conversations/assistantviewmodel.h"
#include "conversations/chatviewmodel.h"
#include "conversations/conversationstate.h"
#include "conversations/inboxviewmodel.h"
#include "conversations/unreadfeedviewmodel.h"
#include "fakes/conversationreplies.h"
#include "internalchat/apiinternalchatservice.h"
#include "internalchat/internalchatlistviewmodel.h"
#include "internalchat/internalchatviewmodel.h"
#include "internalchat/peoplepicker.h"
#include "reminders/apiinternalreminderservice.h"
#include "reminders/internalremindersviewmodel.h"
#include "team/apiteamservice.h"
#include "team/teamviewmodel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace marovelle::testing::cancelled {

namespace {

// A stored message of the chat that takes a reaction (of those `mine` accepts, when given), counted from the newest.
template <class Model>
typename Model::Message storedMessage(const Model& model, int fromNewest = 0,
                                      std::function<bool(const typename Model::Message&)> mine = {})
{
    const auto& messages = model.messages();
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        // The countdown stands last so that short-circuiting leaves it alone for messages that
        // fail the earlier checks. With `fromNewest` 1, the first match compares 1 with 0 and
        // leaves 0 behind, and the next match is returned.
        if (model.backend()->takesReaction(*it) && (!mine || mine(*it)) && fromNewest-- == 0)
            return *it;
    }
    // Records the failure without stopping the row, so a default message still has to be returned.
    ADD_FAILURE() << "no such message";
    return typename Model::Message();
}

// A chat's messages, which its screen reads through a row model of its own.
template <class Model> std::function<QVariantMap()> messagesOf(std::shared_ptr<Model> model)
{
    // The messages are read when the function is called, not when it is made, so calls before and
    // after an operation can differ. The captured pointer keeps the model alive meanwhile.
    return [model] { return QVariantMap{{u"messages"_s, QVariant::fromValue(model->messages())}}; };
}

// A row's `make` brings the model to its starting state, copies the values to compare with later,
// and returns the operation unstarted. Setup often awaits the very route the row names, so `make`
// has to run before Demo::hold() is called for it; otherwise the setup itself would wait at the
// gate.
QList<Case> conversationCases()
{
    // With `loaded` false the message list is still empty, which lets the first load be the
    // operation itself. The conversation is fetched in both cases, because the model is built from
    // it.
    const auto chat = [](Demo& demo, bool loaded) {
        auto service = demo.use<APIChatService>();
        auto model = std::make_shared<ChatViewModel>(await(service->conversation(demo.someConversation())), service,
                                                     nullptr);
        if (loaded)
            await(model->load());
        return model;
    };
    // The chat's conversation beside it, whose failures show in the chat's state.
    const auto conversation = [=](Demo& demo) {
        auto model = chat(demo, true);
        auto service = demo.use<APIChatService>();
        // Handing over the chat's work() is what links the two objects; a state with a work object
        // of its own would leave the chat's state untouched.
        auto state = std::make_shared<ConversationState>(await(service->conversation(demo.someConversation())), service,
                                                         model->work());
        // Both are returned because a Subject holds one model: the row gives it the state and
        // keeps the chat alive through the captures of its `unlisted` function.
        return std::pair{model, state};
    };
    const auto chats = [](Demo& demo) {
        return std::make_shared<InternalChatListViewModel>(demo.use<APIInternalChatService>(), nullptr, std::nullopt);
    };
    // Looks the group up by its name. EXPECT_NE does not end the function, so the last line tests
    // again and returns an empty summary instead of dereferencing the end iterator.
    const auto group = [](Demo& demo) {
        const QList<InternalChatSummary> all = await(demo.use<APIInternalChatService>()->internalChats());
        const auto found = std::find_if(all.cbegin(), all.cend(),
                                        [](const InternalChatSummary& chat) { return chat.name == u"Cả tiệm"_s; });
        EXPECT_NE(found, all.cend());
        return found != all.cend() ? *found : InternalChatSummary();
    };
    const auto internalChat = [=](Demo& demo, bool loaded) {
        // The model acts as `u-lan`; the row that deletes messages relies on the same id to find
        // those she sent.
        auto model =
            std::make_shared<InternalChatViewModel>(group(demo), demo.use<APIInternalChatService>(), u"u-lan"_s);
        if (loaded)
            await(model->load());
        return model;
    };
    const auto picker = [=](Demo& demo, bool loaded) {
        auto model = std::make_shared<PeoplePicker>();
        // Created with a bare `new` because the picker, passed last, is its parent and deletes it.
        model->setChatList(new InternalChatListViewModel(demo.use<APIInternalChatService>(), nullptr, std::nullopt,
                                                         model.get()));
        model->setModeName(u"direct"_s);
        if (loaded)
            await(model->load());
        return model;
    };
    const auto reminders = [=](Demo& demo, bool loaded) {
        auto model = std::make_shared<InternalRemindersViewModel>(group(demo).id,
                                                                  demo.use<APIInternalReminderService>(), u"u-lan"_s,
                                                                  true);
        if (loaded)
            await(model->load());
        return model;
    };
    return {
        {"inbox: the first page", "GET", u"/api/conversations"_s,
         [](Demo& demo) {
             // Not loaded here: the list starts empty, so any conversation in it afterwards came
             // from the operation.
             auto model = std::make_shared<InboxViewModel>(demo.use<APIChatService>(), nullptr, std::nullopt);
             return Subject{model, [model] { return model->reload(); },
                            [model] { return !model->conversations().isEmpty(); }};
         }},
        {"inbox: a refresh in the background", "GET", u"/api/conversations"_s,
         [](Demo& demo) {
             auto model = std::make_shared<InboxViewModel>(demo.use<APIChatService>(), nullptr, std::nullopt);
             // The order matters: the first load settles the count, then the customer writes to
             // the service alone, so `unread` is still the old count. From 2 unread, say, the
             // refresh has to reach exactly 3.
             await(model->reload());
             demo.chats->customerWrites(); // a message the refresh brings
             const int unread = model->totalUnread();
             return Subject{model, [model] { return model->refreshInBackground(); },
                            [model, unread] { return model->totalUnread() == unread + 1; }};
         }},
        {"inbox: the next page", "GET", u"/api/conversations"_s,
         [](Demo& demo) {
             // The demo's inbox fits on one page: thirty conversations in its place.
             const QJsonObject one = QJsonDocument::fromJson(fakes::ConversationReplies::conversationJson()).object();
             // This handler stays in the service after `make` returns, so it takes `one` by copy.
             demo.service.onRequest("GET", u"/api/conversations"_s, [one](const fakes::RecordedRequest& request) {
                 const int page = request.queryValue(u"page"_s).toInt();
                 QJsonArray data;
                 // Pages count from 1. Were the page size 20, page 1 would hold c-0 to c-19 and
                 // page 2 c-20 to c-29, cut short by the min. The row needs a size from 15 to 29:
                 // below that one further page cannot reach thirty, and at thirty there is no
                 // further page.
                 const int end = std::min(page * InboxViewModel::pageSize, 30);
                 for (int i = (page - 1) * InboxViewModel::pageSize; i < end; ++i) {
                     QJsonObject conversation = one;
                     // Without ids of their own the thirty entries would be one conversation
                     // repeated.
                     conversation.insert(u"id"_s, u"c-%1"_s.arg(i));
                     data.append(conversation);
                 }
                 // The total counts the conversations of all pages, not those in this reply, so
                 // the first page shows that more remain.
                 const QJsonObject reply{{u"data"_s, data}, {u"total"_s, 30}};
                 return fakes::FakeReply::json(QJsonDocument(reply).toJson());
             });
             auto model = std::make_shared<InboxViewModel>(demo.use<APIChatService>(), nullptr, std::nullopt);
             await(model->reload());
             return Subject{model, [model] { return model->loadMore(); },
                            [model] { return model->conversations().size() == 30; }};
         }},
        {"unread feed: a refresh", "GET", u"/api/conversations"_s,
         [](Demo& demo) {
             auto model = std::make_shared<UnreadFeedViewModel>(demo.use<APIChatService>());
             // The operation starts from an empty feed, so one item is proof enough that a reply
             // arrived.
             return Subject{model, [model] { return model->refresh(); }, [model] { return !model->items().isEmpty(); }};
         }},
        {"customer chat: the first page", "GET", u"/api/conversations/*/messages"_s,
         [=](Demo& demo) {
             auto model = chat(demo, false);
             return Subject{model, [model] { return model->load(); }, [model] { return !model->messages().isEmpty(); },
                            messagesOf(model)};
         }},
        {"customer chat: a refresh", "GET", u"/api/conversations/*/messages"_s,
         [=](Demo& demo) {
             auto model = chat(demo, true);
             // Written after the load, so the service has one message the model does not show yet.
             // The customer must write into the open conversation, or the count below would not
             // rise by one.
             demo.chats->customerWrites();
             const qsizetype shown = model->messages().size();
             return Subject{model, [model] { return model->refresh(); },
                            [model, shown] { return model->messages().size() == shown + 1; },
                            messagesOf(model)};
         }},
        {"customer chat: an older page", "GET", u"/api/conversations/*/messages"_s,
         [=](Demo& demo) {
             auto model = chat(demo, true);
             const qsizetype shown = model->messages().size();
             // Asks for growth, not an exact number, as the row does not fix how many messages an
             // older page brings. It does need a conversation longer than its first page.
             return Subject{model, [model] { return model->loadOlder(); },
                            [model, shown] { return model->messages().size() > shown; },
                            messagesOf(model)};
         }},
        {"customer chat: a reaction", "POST", u"/api/conversations/*/messages/*/react"_s,
         [=](Demo& demo) {
             auto model = chat(demo, true);
             // A copy from before the operation. The check looks the message up again by id and
             // compares its reactions with those of this copy, so it must not be replaced by a
             // reference into the model.
             const Message message = storedMessage(*model);
             // The service took the cancelled one: the second is another emoji, not the same one taken back.
             return Subject{model, [model, message] { return model->react(message, u"❤️"_s); },
                            [model, message] { return model->find(message.id)->reactions != message.reactions; },
                            messagesOf(model), [model, message] { return model->react(message, u"😂"_s); }};
         }},
        {"customer chat: a message deleted", "DELETE", u"/api/conversations/*/messages/*"_s,
         [=](Demo& demo) {
             auto model = chat(demo, true);
             // Two different messages, the newest and the next one that take a reaction. The
             // service has already deleted `first` when the cancelled run ends, so the second run
             // deletes `second`, and the check asks after that one alone.
             const Message first = storedMessage(*model);
             const Message second = storedMessage(*model, 1);
             return Subject{model, [model, first] { return model->deleteMessage(first); },
                            [model, second] { return !model->find(second.id); }, messagesOf(model),
                            [model, second] { return model->deleteMessage(second); }};
         }},
        {"customer chat: a status", "PATCH", u"/api/conversations/*/status"_s,
         [=](Demo& demo) {
             const auto [chatModel, chatState] = conversation(demo);
             // Plain variables for the lambdas to capture: before C++20 a lambda cannot capture a
             // structured binding.
             const auto model = chatModel;
             const auto state = chatState;
             // Picks a status that differs from the present one, so the check cannot hold before
             // the operation: Resolved becomes Open, and whatever else it was becomes Resolved.
             const ConversationStatus next = state->conversation().status == ConversationStatus::Resolved
                                                 ? ConversationStatus::Open
                                                 : ConversationStatus::Resolved;
             return Subject{state, [state, next] { return state->setStatus(next); },
                            [state, next] { return state->conversation().status == next; },
                            [model] {
                                // The subject is the state, so what the chat beside it shows is
                                // added here: its properties first, then its messages, which are
                                // not among them.
                                QVariantMap shown = shownState(*model);
                                shown.insert(messagesOf(model)());
                                return shown;
                            }};
         }},
        {"customer chat: the contact's name", "PATCH", u"/api/conversations/*/contact-name"_s,
         [=](Demo& demo) {
             const auto [chatModel, chatState] = conversation(demo);
             const auto model = chatModel;
             const auto state = chatState;
             return Subject{state,
                            [state]() -> QCoro::Task<> {
                                // The wrapper awaits the renaming and drops its result, which fits
                                // it to the Task<> a Subject expects. A lambda that is a coroutine
                                // reads its captures from the lambda object, so the std::function
                                // holding it has to outlive the task.
                                auto renaming = state->rename(u"Chị Hoa"_s);
                                co_await std::move(renaming);
                            },
                            [state] { return state->contactName() == u"Chị Hoa"_s; },
                            [model] {
                                QVariantMap shown = shownState(*model);
                                shown.insert(messagesOf(model)());
                                return shown;
                            }};
         }},
        {"assistant: the channels", "GET", u"/api/assistant/channels"_s,
         [](Demo& demo) {
             // The service is passed dereferenced, so the demo's own slot keeps it alive and the
             // demo has to outlast the model. Time comes from the demo's manual clock, not the
             // system's.
             auto model = std::make_shared<AssistantViewModel>(demo.someConversation(),
                                                               *demo.use<APIAssistantService>(),
                                                               std::chrono::minutes(1), demo.clock);
             // Both halves of the check count: the loaded flag alone would accept an empty list.
             return Subject{model, [model] { return model->loadChannels(); },
                            [model] { return model->channelsLoaded() && !model->channels().isEmpty(); }};
         }},
        {"internal chats: the list", "GET", u"/api/internal-chats"_s,
         [=](Demo& demo) {
             auto model = chats(demo);
             return Subject{model, [model] { return model->reload(); }, [model] { return !model->chats().isEmpty(); }};
         }},
        {"people picker: the directory", "GET", u"/api/internal-chats/directory"_s,
         [=](Demo& demo) {
             auto model = picker(demo, false);
             return Subject{model, [model] { return model->load(); }, [model] { return !model->visible().isEmpty(); }};
         }},
        {"people picker: a direct chat opened", "POST", u"/api/internal-chats"_s,
         [=](Demo& demo) {
             auto model = picker(demo, true);
             // first() needs a non-empty list, which is why this picker is loaded beforehand,
             // unlike the one in the row above.
             model->toggle(model->visible().first().id);
             // Set up before either run, so it counts the signals of both: a cancelled run that
             // announced `done` would make the total 2 and fail the row. It is shared because a
             // QSignalSpy cannot be copied, while a std::function needs captures that can.
             auto done = std::make_shared<QSignalSpy>(model.get(), &PeoplePicker::done);
             return Subject{model, [model] { return model->submit(); }, [done] { return done->size() == 1; }};
         }},
        {"internal chat: the first page", "GET", u"/api/internal-chats/*/messages"_s,
         [=](Demo& demo) {
             auto model = internalChat(demo, false);
             return Subject{model, [model] { return model->load(); }, [model] { return !model->messages().isEmpty(); },
                            messagesOf(model)};
         }},
        {"internal chat: a refresh", "GET", u"/api/internal-chats/*/messages"_s,
         [=](Demo& demo) {
             auto model = internalChat(demo, true);
             // Sent through the service and past the model, so the model's list is one message
             // behind when `shown` is counted.
             await(demo.use<APIInternalChatService>()->sendInternalMessage(model->chatId(), u"text"_s, u"Minh ơi"_s,
                                                                           std::nullopt, std::nullopt, std::nullopt));
             const qsizetype shown = model->messages().size();
             return Subject{model, [model] { return model->refresh(); },
                            [model, shown] { return model->messages().size() == shown + 1; },
                            messagesOf(model)};
         }},
        {"internal chat: an older page", "GET", u"/api/internal-chats/*/messages"_s,
         [=](Demo& demo) {
             auto model = internalChat(demo, true);
             const qsizetype shown = model->messages().size();
             return Subject{model, [model] { return model->loadOlder(); },
                            [model, shown] { return model->messages().size() > shown; },
                            messagesOf(model)};
         }},
        {"internal chat: a text sent", "POST", u"/api/internal-chats/*/messages"_s,
         [=](Demo& demo) {
             auto model = internalChat(demo, true);
             return Subject{model,
                            [model]() -> QCoro::Task<> {
                                // Awaited in a wrapper for the same reason as the contact's name:
                                // the operation has to be a Task<>, whatever sendText() returns.
                                // The check reads last(), which relies on the chat being loaded
                                // and on new messages standing at the end.
                                auto sending = model->sendText(u"Đã nhận hàng"_s, {});
                                co_await std::move(sending);
                            },
                            [model] { return model->messages().last().content == u"Đã nhận hàng"_s; },
                            messagesOf(model)};
         }},
        {"internal chat: a file sent", "POST", u"/api/upload/presign"_s,
         [=](Demo& demo) {
             auto model = internalChat(demo, true);
             // The reply held is that of the presign request, not of the message's own route, so
             // the cancellation falls in the upload stage. The check, though, waits for the final
             // result, a message carrying the file's name.
             return Subject{model,
                            [model] { return model->sendFile("%PDF-1.4", u"bang-gia.pdf"_s, u"application/pdf"_s); },
                            [model] { return model->messages().last().fileName == u"bang-gia.pdf"_s; },
                            messagesOf(model)};
         }},
        {"internal chat: a reaction", "PUT", u"/api/internal-chats/*/messages/*/reactions"_s,
         [=](Demo& demo) {
             auto model = internalChat(demo, true);
             const InternalMessage message = storedMessage(*model);
             // The second run uses another emoji here too, because a repeated one could undo what
             // the service had already stored.
             return Subject{model, [model, message] { return model->react(message, u"👍"_s); },
                            [model, message] { return model->find(message.id)->reactions != message.reactions; },
                            messagesOf(model), [model, message] { return model->react(message, u"😂"_s); }};
         }},
        {"internal chat: a message deleted", "DELETE", u"/api/internal-chats/*/messages/*"_s,
         [=](Demo& demo) {
             auto model = internalChat(demo, true);
             // The member deletes only her own.
             const auto lans = [](const InternalMessage& m) { return m.senderId == u"u-lan"_s; };
             // The filter is applied before counting, so 0 and 1 mean her newest and her second
             // newest message, whoever wrote in between. The chat must hold at least two of hers.
             const InternalMessage first = storedMessage(*model, 0, lans);
             const InternalMessage second = storedMessage(*model, 1, lans);
             // A deleted message stays in this list and is marked as deleted, so the check reads
             // the mark; in the customer chat the message is gone from the list.
             return Subject{model, [model, first] { return model->deleteMessage(first); },
                            [model, second] { return model->find(second.id)->isDeleted(); }, messagesOf(model),
                            [model, second] { return model->deleteMessage(second); }};
         }},
        {"internal chat: its name", "PATCH", u"/api/internal-chats/*"_s,
         [=](Demo& demo) {
             auto model = internalChat(demo, true);
             // The group was found as "Cả tiệm", so the longer name cannot match beforehand.
             // Setting a name twice ends in the same name, and the row needs no separate second
             // run.
             return Subject{model, [model] { return model->rename(u"Cả tiệm bánh"_s); },
                            [model] { return model->title() == u"Cả tiệm bánh"_s; }, messagesOf(model)};
         }},
        {"internal chat: muted", "PUT", u"/api/internal-chats/*/mute"_s,
         [=](Demo& demo) {
             auto model = internalChat(demo, true);
             // Kept from before both runs. If it starts unmuted, the cancelled run must leave the
             // model unmuted and the second must mute it. Were the first to leave the flag
             // flipped, the second would flip it back and the check would fail.
             const bool muted = model->isMuted();
             return Subject{model, [model] { return model->toggleMute(); },
                            [model, muted] { return model->isMuted() != muted; }, messagesOf(model)};
         }},
        {"internal chat: a member removed", "DELETE", u"/api/internal-chats/*/members/*"_s,
         [=](Demo& demo) {
             auto model = internalChat(demo, true);
             // Looks at the members at the time of the call, so it follows changes made by the
             // operation. It dereferences detail(), which calls for a loaded chat.
             const auto listed = [model](const QString& userId) {
                 const QList<InternalChatMember>& members = model->detail()->members;
                 return std::any_of(members.cbegin(), members.cend(),
                                    [&](const InternalChatMember& m) { return m.userId == userId; });
             };
             // The service has already removed `u-thu` when the second run starts, so that run
             // removes `u-dung`, and the check asks after `u-dung` only.
             return Subject{model, [model] { return model->remove(u"u-thu"_s); },
                            [listed] { return !listed(u"u-dung"_s); }, messagesOf(model),
                            [model] { return model->remove(u"u-dung"_s); }};
         }},
        {"internal chat: a member's role", "PATCH", u"/api/internal-chats/*/members/*"_s,
         [=](Demo& demo) {
             auto model = internalChat(demo, true);
             // Asks for a fixed role instead of switching it, so running it twice has the same
             // result. The check means something only while `u-minh` starts as an ordinary member.
             return Subject{model, [model] { return model->setRole(u"u-minh"_s, true); },
                            [model] {
                                const QList<InternalChatMember>& members = model->detail()->members;
                                return std::any_of(members.cbegin(), members.cend(), [](const InternalChatMember& m) {
                                    return m.userId == u"u-minh"_s && m.isAdmin();
                                });
                            },
                            messagesOf(model)};
         }},
        {"reminders: the list", "GET", u"/api/internal-chats/*/reminders"_s,
         [=](Demo& demo) {
             auto model = reminders(demo, false);
             return Subject{model, [model] { return model->load(); }, [model] { return !model->items().isEmpty(); }};
         }},
        {"reminders: a new one", "POST", u"/api/internal-chats/*/reminders"_s,
         [=](Demo& demo) {
             auto model = reminders(demo, true);
             // With no existing reminder passed to save(), the draft becomes a new one.
             ReminderDraft draft = ReminderDraft::fresh(QDateTime::currentDateTime());
             draft.title = u"Đối soát két"_s;
             const qsizetype shown = model->items().size();
             return Subject{model,
                            [model, draft]() -> QCoro::Task<> {
                                // The service may hold the cancelled draft as well as the second,
                                // so the check below accepts growth by more than one.
                                auto saving = model->save(draft, std::nullopt);
                                co_await std::move(saving);
                            },
                            [model, shown] { return model->items().size() > shown; }};
         }},
        {"reminders: one switched", "PATCH", u"/api/internal-chats/*/reminders/*"_s,
         [=](Demo& demo) {
             auto model = reminders(demo, true);
             const InternalReminder reminder = model->items().first();
             // The target is worked out from the copy taken at the start, so both runs ask for the
             // same value and the second does not switch it back. The check expects the reminder
             // to remain first in the list.
             return Subject{model, [model, reminder] { return model->setEnabled(reminder, !reminder.enabled); },
                            [model, reminder] { return model->items().first().enabled != reminder.enabled; }};
         }},
        {"reminders: one removed", "DELETE", u"/api/internal-chats/*/reminders/*"_s,
         [=](Demo& demo) {
             auto model = reminders(demo, true);
             const qsizetype shown = model->items().size();
             // The cancelled run has the service remove the first reminder, the second run removes
             // the last. With three shown, the model still shows three after the first run and two
             // after the second. At least two are needed, or both runs would mean the same one.
             return Subject{model, [model] { return model->remove(model->items().first()); },
                            [model, shown] { return model->items().size() == shown - 1; }, {},
                            [model] { return model->remove(model->items().last()); }};
         }},
    };
}

QList<Case> teamCases()
{
    const auto team = [](Demo& demo) {
        // The workspace id is the one the demo's client is set to, and `u-lan` is the member
        // acting.
        auto model = std::make_shared<TeamViewModel>(demo.use<APITeamService>(), u"ws-own"_s, u"u-lan"_s,
                                                     TeamViewModel::OnChanged());
        await(model->load());
        return model;
    };
    // A change of the team whose outcome lands in `done`.
    const auto change = [](std::shared_ptr<TeamViewModel> model,
                           std::function<QCoro::Task<bool>(TeamViewModel&)> change,
                           std::shared_ptr<bool> done) -> std::function<QCoro::Task<>()> {
        // `done` is written after the change has finished, so a run still waiting at the gate
        // leaves it false. The coroutine reads `model`, `change` and `done` from the lambda, which
        // therefore has to outlive the task.
        return [model, change, done]() -> QCoro::Task<> {
            auto changing = change(*model);
            *done = co_await std::move(changing);
        };
    };
    const DataScope everything{true, {}, {}};
    const auto byEmail = [](const TeamViewModel& model, const QString& email) {
        const QList<TeamMember>& members = model.members();
        return std::any_of(members.cbegin(), members.cend(), [&](const TeamMember& m) { return m.email == email; });
    };
    const auto subject = [=](Demo& demo, std::function<QCoro::Task<bool>(TeamViewModel&)> first,
                             std::function<QCoro::Task<bool>(TeamViewModel&)> again = {}) {
        auto model = team(demo);
        // One flag serves both runs and is shared with the check, so it holds the outcome of
        // whichever run finished last.
        auto done = std::make_shared<bool>(false);
        Subject made{model, change(model, first, done), [done] { return *done; }};
        // An empty `again` must stay empty. change() would wrap it in a function that looks usable
        // and throws std::bad_function_call when run, and the Subject could no longer show that
        // the first operation is the one to repeat.
        if (again)
            made.again = change(model, again, done);
        return made;
    };
    return {
        {"team: the members and groups", "GET", u"/api/workspaces/*/members"_s,
         [=](Demo& demo) {
             // Built by hand because team() loads the model, and here the load is the operation.
             auto model = std::make_shared<TeamViewModel>(demo.use<APITeamService>(), u"ws-own"_s, u"u-lan"_s,
                                                          TeamViewModel::OnChanged());
             return Subject{model, [model] { return model->load(); }, [model] { return !model->members().isEmpty(); }};
         }},
        {"team: an invitation", "POST", u"/api/workspaces/*/invite"_s,
         [=](Demo& demo) {
             Subject made = subject(demo, [](TeamViewModel& m) { return m.invite(u"moi@tiembanh.vn"_s, {}); });
             // The Subject keeps its model as a QObject; the static cast is valid because
             // subject() puts a TeamViewModel there.
             auto model = std::static_pointer_cast<TeamViewModel>(made.model);
             // Replaces the outcome flag: the row asks whether the address is among the members,
             // whatever the repeated invitation returned.
             made.wentThrough = [model, byEmail] { return byEmail(*model, u"moi@tiembanh.vn"_s); };
             return made;
         }},
        {"team: an invitation sent again", "POST", u"/api/workspaces/*/members/*/resend-invite"_s,
         [=](Demo& demo) {
             // The member is looked up when the operation runs, not when the row is made. The
             // result is dereferenced unchecked, so the demo's team has to contain `m-7`.
             return subject(demo, [](TeamViewModel& m) { return m.resendInvite(*m.member(u"m-7"_s)); });
         }},
        {"team: a member's rights", "PUT", u"/api/workspaces/*/members/*"_s,
         [=](Demo& demo) {
             return subject(demo, [everything](TeamViewModel& m) {
                 return m.updateMember(*m.member(u"m-2"_s), {u"g-care"_s}, {}, everything);
             });
         }},
        {"team: a member removed", "DELETE", u"/api/workspaces/*/members/*"_s,
         [=](Demo& demo) {
             // Two different members, since the service has already removed `m-6` by the second
             // run; the model must still list `m-2` then.
             return subject(demo, [](TeamViewModel& m) { return m.remove(*m.member(u"m-6"_s)); },
                            [](TeamViewModel& m) { return m.remove(*m.member(u"m-2"_s)); });
         }},
        {"team: a new group", "POST", u"/api/workspaces/*/groups"_s,
         [=](Demo& demo) {
             return subject(demo, [everything](TeamViewModel& m) {
                 // No existing group is passed, which makes this a new one and sends it to the
                 // POST route the row holds.
                 return m.saveGroup(std::nullopt, u"Kho"_s, {}, everything);
             });
         }},
        {"team: a group deleted", "DELETE", u"/api/workspaces/*/groups/*"_s,
         [=](Demo& demo) {
             // As with the members, the second run deletes another group, because `g-care` is
             // already gone from the service.
             return subject(demo, [](TeamViewModel& m) { return m.deleteGroup(*m.group(u"g-care"_s)); },
                            [](TeamViewModel& m) { return m.deleteGroup(*m.group(u"g-sales"_s)); });
         }},
    };
}

} // namespace

QList<Case> teamworkCases()
{
    // Building the table starts no service: the rows hold functions, and a model comes into being
    // when a row's `make` is called with a demo.
    return conversationCases() + teamCases();
}

} // namespace marovelle::testing::cancelled
