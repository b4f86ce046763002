#include "internalchatattachments.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {
const QString tooLarge = u"Tệp tối đa 20MB"_s;
const QString unreadable = u"Không đọc được tệp đã chọn"_s;
const QString fallbackType = u"application/octet-stream"_s;
} // namespace

QString InternalChatAttachments::mimeType(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix.isEmpty())
        return fallbackType;
    // By the extension alone: a name such as "README" or "Makefile" matched as a whole would say text.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(u"file."_s + suffix, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return fallbackType;
    return type.name();
}

InternalChatAttachments::ChosenFile InternalChatAttachments::readChosen(const QString& path, const Opener& open)
{
    const QFileInfo info(path);
    if (info.exists() && info.size() > maxFileBytes)
        return {{}, tooLarge};
    std::unique_ptr<QIODevice> device;
    if (open) {
        device = open(path);
    } else {
        auto file = std::make_unique<QFile>(path);
        if (file->open(QIODevice::ReadOnly))
            device = std::move(file);
    }
    if (!device || !device->isOpen())
        return {{}, unreadable};
    // One byte more than the limit tells a file that grew since its size was read.
    QByteArray data = device->read(maxFileBytes + 1);
    if (data.size() > maxFileBytes)
        return {{}, tooLarge};
    if (const auto* file = qobject_cast<QFileDevice*>(device.get()); file && file->error() != QFileDevice::NoError)
        return {{}, unreadable};
    return {std::move(data), {}};
}

} // namespace marovelle
