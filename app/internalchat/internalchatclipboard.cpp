/*
 * Puts text on the clipboard at once and leaves a picture to ClipboardPictures, which gets only
 * its address.
 */
#include "internalchatclipboard.h"

#include "internalchat/clipboardpictures.h"

#include <QClipboard>
#include <QGuiApplication>

void InternalChatClipboard::copyText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

void InternalChatClipboard::copyImage(const QString& url)
{
    marovelle::ClipboardPictures::startCopyImage(url);
}
