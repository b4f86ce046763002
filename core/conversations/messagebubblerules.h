#pragma once

#include "message.h"
#include "chat/chatbubblerules.h"

#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <optional>

namespace marovelle {

// What the customer chat shows of one message, decided without a screen: the body, the file label, the cut
// of long texts, the reaction pills, the footer, the menu's facts and the composer's reply bar. Texts from
// the message are returned as they are; the screen shows them as plain text. What both chats share is in
// ChatBubbleRules and ChatComposerRules.
class MessageBubbleRules {
public:
    // Longer texts are cut to this many user-perceived characters (the copy item still copies all of them).
    static constexpr int maxShownCharacters = 6000;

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
    static QStringList reactionTexts(const QList<MessageReaction>& reactions)
    {
        return ChatBubbleRules::reactionTexts(MessageReaction::grouped(reactions));
    }
    // The same pills as {"emoji", "count"} maps (the count "" below 2): the screen draws the emoji in the
    // colour emoji font and the count in the text font (the emoji font's digits are not the text's).
    static QVariantList reactionPills(const QList<MessageReaction>& reactions);
    // "Cảm xúc: " and every reaction (not grouped) as its emoji and reactor name, joined by ", ".
    static QString reactionsAccessibleName(const QList<MessageReaction>& reactions);

    static Footer footer(const Message& message, bool lastInRun, const std::optional<QString>& statusText);
    // The quote's title: replyToSenderName, else "Tin nhắn gốc".
    static QString quoteTitle(const Message& message);

    // Only a member who may reply to customers replies or reacts; a message still on its way has no stored id
    // to act on, but its text can be copied.
    static ChatBubbleRules::MenuFacts menuFacts(const Message& message, bool canReply);
    static inline const QString deleteTitle = QStringLiteral("Xóa (chỉ phía bạn)");
    static const QList<QString>& palette();

    // The composer's reply bar: "Đang trả lời " and "chính bạn" for the shop's own messages, else the sender
    // name of the message, else the conversation's display name.
    static QString replyTitle(const Message& quoted, const QString& displayName);
    // The text of a text message on one line, "[Hình ảnh]" for a picture, "[Tệp đính kèm]" for anything else.
    static QString replyPreview(const Message& quoted);

    MessageBubbleRules() = delete;
};

} // namespace marovelle
