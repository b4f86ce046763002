#pragma once

// The AI reply assistant as the service describes it: the workspace's channels (strict), the reply to a
// submitted question, and the state of one request (never failing on a field), with the sources it cites.

#include "foundation/json.h"

#include <QObject>
#include <QUuid>

#include <optional>

namespace marovelle {

// One connected knowledge source or model of the workspace. Strict: one bad channel fails the list.
struct AssistantChannel {
    Q_GADGET
    // What the channel menu shows of it.
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)

public:
    QString id;
    QString name;
    QString type;
    std::optional<QString> notebookTitle;
    std::optional<QString> model;

    bool operator==(const AssistantChannel&) const = default;

    // The picker's second line: a non-empty notebook title, else the model (even an empty one), else "".
    QString subtitle() const;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &AssistantChannel::id), json::field("name", &AssistantChannel::name),
                          json::field("type", &AssistantChannel::type),
                          json::field("notebookTitle", &AssistantChannel::notebookTitle),
                          json::field("model", &AssistantChannel::model)};
    }
};

// The reply to a question: only the request id matters to us.
struct AssistantSubmission {
    QString requestId;
    std::optional<QString> question;
    std::optional<QString> channelId;

    bool operator==(const AssistantSubmission&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{json::field("requestId", &AssistantSubmission::requestId),
                          json::field("question", &AssistantSubmission::question),
                          json::field("channelId", &AssistantSubmission::channelId)};
    }
};

// One source an answer cites. A field of the wrong type fails this reference (and only it).
struct AssistantReference {
    std::optional<int> n;
    std::optional<QString> sourceTitle;
    std::optional<QString> citedText;

    bool operator==(const AssistantReference&) const = default;

    // "<n or 0>|<title>|<first 24 characters of the cited text>", characters as the user sees them, so that
    // an accent typed as a combining mark never splits from its letter.
    QString id() const;

    static constexpr auto fields()
    {
        return std::tuple{json::field("n", &AssistantReference::n),
                          json::field("sourceTitle", &AssistantReference::sourceTitle),
                          json::field("citedText", &AssistantReference::citedText)};
    }
};

// The state of one submitted question. Its decoding never fails on a field: each bad one keeps its
// default; only a reply that is not an object fails.
struct AssistantResult {
    // Why the request failed; a field of the wrong type drops the whole failure.
    struct Failure {
        std::optional<QString> message;
        std::optional<int> status;

        bool operator==(const Failure&) const = default;

        static constexpr auto fields()
        {
            return std::tuple{json::field("message", &Failure::message), json::field("status", &Failure::status)};
        }
    };

    std::optional<QString> id;
    QString status = QStringLiteral("pending"); // "done" and "error" end the wait; anything else is pending
    std::optional<QString> answer;
    bool noInfo = false;
    QList<AssistantReference> references; // without those naming neither a title nor a cited text
    std::optional<QString> model;
    std::optional<int> ms;
    std::optional<Failure> error;

    bool operator==(const AssistantResult&) const = default;

    static AssistantResult fromJson(json::ObjectReader& reader);
    void toJson(QJsonObject& out, json::Keys keys) const; // decode only, never defined
};

// One bubble of an assistant thread: the member's question or the assistant's answer.
struct AssistantMessage {
    enum class Role { Agent, Assistant };

    QUuid id;
    Role role = Role::Agent;
    QString text;
    bool isLoading = false;
    std::optional<QString> error;
    bool noInfo = false;
    QList<AssistantReference> references;
    std::optional<int> ms;

    bool operator==(const AssistantMessage&) const = default;
};

} // namespace marovelle
