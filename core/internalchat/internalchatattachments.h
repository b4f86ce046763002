#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

namespace marovelle {

// How the chat screen turns picked photos and a chosen file into what the chat model sends.
class InternalChatAttachments {
public:
    // Photos are shrunk to this longer side at this JPEG quality before they are sent.
    static constexpr double photoMaxDimension = 2000;
    static constexpr double photoQuality = 0.82;
    // The largest file sent, in bytes (20 MiB).
    static constexpr qint64 maxFileBytes = 20 * 1024 * 1024;

    // "photo-<stamp>-<number>.jpg": one stamp (whole seconds since 1970) per batch, the number is the photo's
    // place in the picked list, counted from 1, also when photos before it failed.
    static QString photoFileName(qint64 stamp, int number);
    // The registered MIME type of the file name's extension (the name alone, never the bytes), else
    // "application/octet-stream", also for a name without extension.
    static QString mimeType(const QString& fileName);

    struct ChosenFile {
        QByteArray data;
        QString error; // "" when read
    };
    using Opener = std::function<std::unique_ptr<QIODevice>(const QString& path)>;
    // Reads a chosen file whole, refusing one above maxFileBytes by its size before a byte is read ("Tệp
    // tối đa 20MB") and one that cannot be read ("Không đọc được tệp đã chọn"). A file that grows while it is
    // read is refused by its size too. `open` opens the path for reading (a QFile unless given).
    static ChosenFile readChosen(const QString& path, const Opener& open = {});

    InternalChatAttachments() = delete;
};

} // namespace marovelle
