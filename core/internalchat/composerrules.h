#pragma once

#include "internalchatviewmodel.h"
#include "chat/chatcomposerrules.h"

#include <QImage>
#include <QMap>

#include <optional>

namespace marovelle {

// The rules of the internal chat's composer that need no screen: choosing a colleague from the pop-up, the tag action and the numbering of sent photos (what both chats'
// composers share is in ChatComposerRules).
namespace InternalComposerRules {

// Candidates the mention pop-up shows.
constexpr int popupRows = 5;
// Photos one pick or one paste sends.
constexpr int maxPhotos = internalChatPolicy.photosPerPick;
// A pasted picture as first encoded, then as shrunk for the upload.
constexpr double pasteQuality = 0.95;


// The draft after choosing `name` from the pop-up: what follows its last "@" becomes the name and one space.
// None when the draft holds no "@".
std::optional<QString> picked(const QString& draft, const QString& name);

// The draft after "Tag đồng nghiệp (@)": "@" appended, after a space unless the draft is empty or already
// ends in one (a line break is no space).
QString tagged(const QString& draft);

// Whether the attachment menu offers the tag action.
bool offersTag(bool isGroup, const std::optional<InternalChatDetail>& detail);

// Picked photos, numbered by their place in the pick: one that delivered nothing is skipped and keeps its
// number used up.
QList<InternalChatViewModel::ImageItem> numberedByPosition(const QList<std::optional<QByteArray>>& photos,
                                                           qint64 stamp);

// Pasted pictures: the first maxPhotos, each encoded as JPEG at pasteQuality; one that does not encode is
// left out and the rest are numbered from 1 without a gap. The shrinking for the upload comes after.
QList<InternalChatViewModel::ImageItem> encodedPaste(const QList<QImage>& pictures, qint64 stamp);

} // namespace InternalComposerRules

} // namespace marovelle
