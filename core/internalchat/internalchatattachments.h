#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

namespace marovelle {

// How the chat screen turns a chosen file into what the chat model sends.
class InternalChatAttachments {
public:
    // The largest file sent, in bytes (20 MiB).
    static constexpr qint64 maxFileBytes = 20 * 1024 * 1024;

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
