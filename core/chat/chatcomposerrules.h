#pragma once

#include <QMap>
#include <QString>

#include <optional>

namespace marovelle {

// The composer's decisions that both chats share: whether a draft can be sent, a text made one line for a
// one-line bar, which picked mentions a text still carries, and how a picked photo is shrunk and named for
// the upload.
namespace ChatComposerRules {

// The longest side and JPEG quality a picked photo is re-encoded with.
constexpr double photoMaxDimension = 2000;
constexpr double photoQuality = 0.82;

// Something is left once white space and line breaks are taken off both ends.
bool canSend(const QString& draft);
// Every line and paragraph break a space: a one-line bar would hide what follows a break.
QString oneLine(QString text);
// The picked colleagues (user id to the name inserted after "@") whose "@" + recorded name still occurs in
// the text (case-sensitive, anywhere: a shorter name inside a longer one counts). In the order of the map's
// keys.
QList<QString> mentionIds(const QString& text, const QMap<QString, QString>& pending);
// "photo-<stamp>.jpg", or "photo-<stamp>-<number>.jpg" for one of a batch; the stamp is whole seconds since
// 1970. Each chat's service has always received its own form.
QString photoFileName(qint64 stamp, std::optional<int> number = std::nullopt);

} // namespace ChatComposerRules

} // namespace marovelle
