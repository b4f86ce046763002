#pragma once

#include "message.h"

namespace marovelle {

// The chat composer's decisions: whether the typed text can be sent, the reply bar's title and preview, and
// the name of an uploaded photo.
class ChatComposerRules {
public:
    // The longest side and JPEG quality a picked photo is re-encoded with.
    static constexpr double photoMaxDimension = 2000;
    static constexpr double photoQuality = 0.82;

    // Something is left once white space and line breaks are taken off both ends.
    static bool canSend(const QString& draft);
    // "Đang trả lời " and "chính bạn" for the shop's own messages, else the sender name of the message, else
    // the conversation's display name.
    static QString replyTitle(const Message& quoted, const QString& displayName);
    // The text of a text message on one line, "[Hình ảnh]" for a picture, "[Tệp đính kèm]" for anything else.
    static QString replyPreview(const Message& quoted);
    // "photo-" + whole seconds since 1970 + ".jpg".
    static QString photoFileName(const QDateTime& now);

    ChatComposerRules() = delete;
};

} // namespace marovelle
