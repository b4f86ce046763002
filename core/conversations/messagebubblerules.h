#pragma once

#include "message.h"

#include <QStringList>
#include <QUrl>

#include <optional>

namespace marovelle {

// What a chat bubble shows for one message, decided without a screen: the corners, the body, the file
// label, the cut of long texts, the reaction pills and the footer. Texts from the message are returned as
// they are; the screen shows them as plain text.
class MessageBubbleRules {
public:
    // The radii the chat screen draws with.
    static constexpr double big = 19;
    static constexpr double small = 5;
    // Longer texts are cut to this many user-perceived characters (the copy item still copies all of them).
    static constexpr int maxShownCharacters = 6000;

    struct Corners {
        double topLeft = big;
        double topRight = big;
        double bottomRight = big;
        double bottomLeft = big;
        bool operator==(const Corners&) const = default;
    };

    enum class Body {
        Picture,  // mediaUrl shown through the image cache
        Link,     // a video, audio or file link opened by the system
        Call,
        BankCard,
        Text,     // content as plain text (cut when long)
    };

    enum class Footer {
        None,
        Retry,  // "Gửi lỗi — chạm để gửi lại"
        Info,   // time and/or status or spinner
    };

    // Inner corners (facing the middle) are always big; outer ones only where the run begins or ends.
    static Corners corners(bool fromAgent, bool firstInRun, bool lastInRun, double wide = big, double tucked = small);

    // mediaUrl when it parses as an address.
    static std::optional<QUrl> mediaAddress(const Message& message);
    // Only http and https open outside the app: other links show their content as plain text.
    static bool opensOutside(const QUrl& url);
    static Body body(const Message& message);
    // A picture without a quote is drawn bare: no inset, no fill.
    static bool isBarePicture(const Message& message);
    // "play.rectangle", "waveform" or "doc" for a link body.
    static QString linkSymbol(const Message& message);
    // The content when it says more than the address, else the address's last path component, else
    // "Tệp đính kèm".
    static QString fileLabel(const Message& message, const QUrl& url);
    static QString callText(const Message& message);
    // The text body: whole up to 6000 user-perceived characters, else the first 6000, "…", a line break and
    // "(đã rút gọn, giữ để sao chép đầy đủ)".
    static QString shownText(const QString& content);

    // One pill text per distinct emoji, in first-seen order: the emoji, then the count when 2 or more.
    static QStringList reactionTexts(const QList<MessageReaction>& reactions);
    // "Cảm xúc: " and every reaction (not grouped) as its emoji and reactor name, joined by ", ".
    static QString reactionsAccessibleName(const QList<MessageReaction>& reactions);

    static Footer footer(const Message& message, bool lastInRun, const std::optional<QString>& statusText);
    // The quote's title: replyToSenderName, else "Tin nhắn gốc".
    static QString quoteTitle(const Message& message);

    MessageBubbleRules() = delete;
};

} // namespace marovelle
