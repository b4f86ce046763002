#pragma once

#include <QString>

// What the message menu's "Sao chép" entries put on the clipboard.
namespace InternalChatClipboard {

void copyText(const QString& text);
// "Sao chép ảnh": the picture is fetched and copied after the menu and the row are gone (core/internalchat's
// ClipboardPictures); silent on any failure.
void copyImage(const QString& url);

} // namespace InternalChatClipboard
