#pragma once

#include "reminderrepeat.h"
#include "internalchat/internalchatdetail.h"

#include <optional>

namespace marovelle {

// One reminder of an internal chat as the service keeps it. Strict: a required field missing, null or of
// another type fails the whole page. The rule travels as "repeat".
struct InternalReminder {
    QString id;
    QString chatId;
    QString createdBy; // the creator's user id
    QString title;
    std::optional<QString> description;
    QDateTime firstAt; // the first firing: what the body sent as "remind_at"
    std::optional<int> tzOffset; // minutes east of UTC
    ReminderRepeat repeatRule;
    std::optional<QString> repeatText; // the service's wording of the rule
    std::optional<QDateTime> endsAt;
    bool enabled = false;
    std::optional<QDateTime> nextFireAt;
    std::optional<qint64> fireCount;

    bool operator==(const InternalReminder&) const = default;

    // On, with nothing left to fire. A switched-off reminder is never finished.
    bool isFinished() const { return enabled && !nextFireAt; }

    static constexpr auto fields()
    {
        using R = InternalReminder;
        return std::tuple{json::field("id", &R::id),
                          json::field("chatId", &R::chatId),
                          json::field("createdBy", &R::createdBy),
                          json::field("title", &R::title),
                          json::field("description", &R::description),
                          json::field("firstAt", &R::firstAt),
                          json::field("tzOffset", &R::tzOffset),
                          json::field("repeat", &R::repeatRule),
                          json::field("repeatText", &R::repeatText),
                          json::field("endsAt", &R::endsAt),
                          json::field("enabled", &R::enabled),
                          json::field("nextFireAt", &R::nextFireAt),
                          json::field("fireCount", &R::fireCount)};
    }
};

// A chat's reminders with the cards of the users they name; one reminder that does not decode fails it all.
struct InternalRemindersPage {
    QList<InternalReminder> reminders;
    QMap<QString, ChatUser> users;

    bool operator==(const InternalRemindersPage&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("reminders", &InternalRemindersPage::reminders),
                          json::field("users", &InternalRemindersPage::users)};
    }
};

} // namespace marovelle
