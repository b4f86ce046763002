#include "filelistcache.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextBoundaryFinder>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

constexpr QFileDevice::Permissions privateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// A user-perceived character stays when its first code point is a letter or a number of any script.
bool keepsCharacter(QStringView character)
{
    if (character.isEmpty())
        return false;
    const char32_t first = character.toUcs4().value(0);
    if (first == U'-' || first == U'_')
        return true;
    return QChar::isLetter(first) || QChar::isNumber(first);
}

} // namespace

FileListCache::FileListCache(QString directory) : m_directory(std::move(directory))
{
    // Cached lists hold customers' messages: nobody else on the machine may read them.
    if (QDir().mkpath(m_directory))
        QFile::setPermissions(m_directory, privateFolder);
    // One writer keeps the writes in the order they were asked for.
    m_writer.setMaxThreadCount(1);
}

FileListCache& FileListCache::shared()
{
    static FileListCache instance(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                                  + u"/Marovelle"_s);
    return instance;
}

QString FileListCache::fileNameFor(const QString& key)
{
    QString name;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, key);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        const QStringView character = QStringView(key).mid(start, end - start);
        if (keepsCharacter(character))
            name += character;
        else
            name += u'_';
        start = end;
    }
    return name + u".json"_s;
}

QString FileListCache::pathFor(const QString& key) const
{
    return m_directory + u'/' + fileNameFor(key);
}

std::optional<QByteArray> FileListCache::loadData(const QString& key)
{
    waitForWrites();
    QMutexLocker locker(&m_lock);
    QFile file(pathFor(key));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void FileListCache::saveData(const QByteArray& bytes, const QString& key)
{
    onWriter([&] { write(bytes, key); });
}

void FileListCache::storeLater(std::function<QByteArray()> encode, const QString& key)
{
    m_writer.start([this, encode = std::move(encode), key] { write(encode(), key); });
}

void FileListCache::waitForWrites()
{
    m_writer.waitForDone();
}

void FileListCache::onWriter(const std::function<void()>& change)
{
    // Queued behind the writes asked for before it, from whatever thread, and ahead of those asked for after:
    // waiting for the queue and then writing here would let a write queued in between land first, so that the
    // older value would be the one left.
    QSemaphore done;
    m_writer.start([&] {
        change();
        done.release();
    });
    done.acquire();
}

void FileListCache::write(const QByteArray& bytes, const QString& key)
{
    QMutexLocker locker(&m_lock);
    const QString path = pathFor(key);
    // What QSaveFile does, without its sync to disk on every save (a refresh of an open chat saves every few
    // seconds): the new value goes into a file of its own beside the old one (created readable by the user
    // only), then replaces it in one rename.
    QTemporaryFile file(path + u".XXXXXX"_s);
    if (!file.open())
        return;
    file.setPermissions(privateFile);
    if (file.write(bytes) != bytes.size() || !file.flush())
        return;
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) == 0)
        file.setAutoRemove(false);
}

void FileListCache::remove(const QString& key)
{
    onWriter([&] {
        QMutexLocker locker(&m_lock);
        QFile::remove(pathFor(key));
    });
}

void FileListCache::removeAll()
{
    onWriter([&] {
        QMutexLocker locker(&m_lock);
        QDir folder(m_directory);
        const QFileInfoList entries =
            folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.absoluteFilePath()).removeRecursively();
            else
                QFile::remove(entry.absoluteFilePath());
        }
    });
}

} // namespace marovelle
