#pragma once

#include "foundation/jsonenum.h"

#include <QDateTime>
#include <QObject>

#include <optional>

namespace marovelle {

// Where a logged call stands: waiting in the hotline's queue, taken by a member, done, or not served.
enum class CallLogStatus { Waiting, InProgress, Completed, Unsupported };

template<>
struct json::EnumValues<CallLogStatus> {
    static constexpr std::array cases{std::pair{CallLogStatus::Waiting, "waiting"},
                                      std::pair{CallLogStatus::InProgress, "in_progress"},
                                      std::pair{CallLogStatus::Completed, "completed"},
                                      std::pair{CallLogStatus::Unsupported, "unsupported"}};
};

// The hotline's own words for a status ("Đang chờ hỗ trợ", ...).
QString callLogStatusTitle(CallLogStatus status);

// One call of the workspace's call log. Decoded strictly: "id", "status" and "created_at" are required, every
// other key may be missing or null, and a value of the wrong type fails the record (and the list holding it).
struct CallLogItem {
    struct Handler {
        QString id;
        std::optional<QString> name;

        bool operator==(const Handler&) const = default;
        static constexpr auto fields()
        {
            return std::tuple{json::field("id", &Handler::id), json::field("name", &Handler::name)};
        }
    };

    QString id;
    CallLogStatus status = CallLogStatus::Waiting;
    std::optional<QString> customerPhone;
    std::optional<QString> customerId;
    std::optional<QString> customerName;
    std::optional<QString> hotlineNumber;
    std::optional<QString> hotlineName;
    QDateTime createdAt;
    std::optional<QDateTime> answeredAt;
    std::optional<QDateTime> endedAt;
    std::optional<Handler> handledBy;
    std::optional<qint64> duration; // talk time in seconds
    std::optional<QString> direction; // "out" for a call a member placed; anything else came in
    std::optional<bool> hasRecording;

    bool operator==(const CallLogItem&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &CallLogItem::id),
                          json::field("status", &CallLogItem::status),
                          json::field("customerPhone", &CallLogItem::customerPhone),
                          json::field("customerId", &CallLogItem::customerId),
                          json::field("customerName", &CallLogItem::customerName),
                          json::field("hotlineNumber", &CallLogItem::hotlineNumber),
                          json::field("hotlineName", &CallLogItem::hotlineName),
                          json::field("createdAt", &CallLogItem::createdAt),
                          json::field("answeredAt", &CallLogItem::answeredAt),
                          json::field("endedAt", &CallLogItem::endedAt),
                          json::field("handledBy", &CallLogItem::handledBy),
                          json::field("duration", &CallLogItem::duration),
                          json::field("direction", &CallLogItem::direction),
                          json::field("hasRecording", &CallLogItem::hasRecording)};
    }

    // Exactly "out"; "OUT" or any other text is a hotline call coming in.
    bool isOutgoing() const { return direction == QStringLiteral("out"); }
    bool hasAudio() const { return hasRecording.value_or(false); }
    // The customer's phone has a dialable form.
    bool canCallBack() const;
    // The name when there is one (blanks included), "Khách ẩn số" without a phone, the phone as it came when
    // it is not dialable, else the dialable number spaced for reading.
    QString displayName() const;
    // Outgoing calls: "Đang gọi", "Đã gọi", "Không liên lạc được"; the others the status's title.
    QString statusTitle() const;
};

// The service's answer when a member takes a waiting call: what to dial to reach the caller through the PBX,
// and whom to show meanwhile.
struct ClaimedCall {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString dial MEMBER dial)
    // "" when absent, for the screens.
    Q_PROPERTY(QString customerPhone READ customerPhoneText)
    Q_PROPERTY(QString customerName READ customerNameText)

public:
    QString id;
    QString dial;
    std::optional<QString> customerPhone;
    std::optional<QString> customerName;

    bool operator==(const ClaimedCall&) const = default;
    QString customerPhoneText() const { return customerPhone.value_or(QString()); }
    QString customerNameText() const { return customerName.value_or(QString()); }

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &ClaimedCall::id), json::field("dial", &ClaimedCall::dial),
                          json::field("customerPhone", &ClaimedCall::customerPhone),
                          json::field("customerName", &ClaimedCall::customerName)};
    }
};

} // namespace marovelle
