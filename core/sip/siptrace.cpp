#include "siptrace.h"

#include "config/appinfo.h"
#include "foundation/trimming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTime>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

const QLoggingCategory& lcSip()
{
    static const QByteArray name = QString::fromUtf16(appinfo::bundleIdentifier).toUtf8() + ".sip";
    static const QLoggingCategory category(name.constData(), QtInfoMsg);
    return category;
}

// One thread, first in first out: entries reach the file in the order of the log() calls.
QThreadPool& writer()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

QMutex folderLock;
QString folderOverride;

QString traceFolder()
{
    QMutexLocker locker(&folderLock);
    if (!folderOverride.isEmpty())
        return folderOverride;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void append(const QString& line)
{
    const QString folder = traceFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    const QString path = QDir(folder).filePath(u"sip-trace.log"_s);
    const QFileInfo info(path);
    if (info.exists() && info.size() > SipTrace::sizeLimit)
        QFile::remove(path);
    const QByteArray entry = (QTime::currentTime().toString(u"HH:mm:ss.zzz"_s) + u' ' + line + u'\n').toUtf8();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return;
    file.write(entry);
}

} // namespace

void SipTrace::log(const QString& line)
{
    qCInfo(lcSip, "%s", qUtf8Printable(line));
    writer().start([line] { append(line); });
}

QString SipTrace::summary(const QString& message)
{
    const QStringList lines = message.split("\r\n"_L1, Qt::SkipEmptyParts);
    const QString start = lines.isEmpty() ? u"?"_s : lines.first();
    auto value = [&](QLatin1StringView name) {
        for (const QString& line : lines) {
            if (line.startsWith(name, Qt::CaseInsensitive) && line.size() > name.size() && line[name.size()] == u':')
                return trimSpacesAndTabs(line.mid(name.size() + 1));
        }
        return QString();
    };
    return start + " | call-id="_L1 + value("call-id"_L1).left(12) + " cseq="_L1 + value("cseq"_L1);
}

void SipTrace::setFolder(const QString& folder)
{
    waitForWrites();
    QMutexLocker locker(&folderLock);
    folderOverride = folder;
}

void SipTrace::waitForWrites()
{
    // A marker queued behind the lines: when the one writer thread runs it, every line before it is written.
    // QThreadPool::waitForDone() would also end that thread, and a thread still ending when the process exits
    // holds its thread data where the leak checker does not look; the writer thread lives as long as the process.
    QSemaphore written;
    writer().start([&written] { written.release(); });
    written.acquire();
}

} // namespace marovelle
