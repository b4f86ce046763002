/*
 * Passes failures and warnings to one process-wide sink guarded by a mutex. A failure is filtered,
 * tagged with its place and turned into text first, while a warning goes straight through with a
 * null error. Both take their own copy of the sink and call it with the lock released; until one
 * is installed, they do nothing.
 */
#include "errorreporting.h"

#include "error.h"
#include "reportablestatus.h"

#include <QMutex>

using namespace Qt::StringLiterals;

namespace marovelle {

namespace {

struct SinkHolder {
    QMutex lock;
    ErrorReporting::Sink sink;
};

SinkHolder& holder()
{
    static SinkHolder instance; // thread-safe one-time initialisation, never destroyed before exit
    return instance;
}

ErrorReporting::Sink currentSink()
{
    auto& h = holder();
    QMutexLocker locker(&h.lock);
    return h.sink; // a copy: the sink runs outside the lock and survives a concurrent replacement
}

} // namespace

void ErrorReporting::install(Sink sink)
{
    auto& h = holder();
    Sink previous;
    {
        QMutexLocker locker(&h.lock);
        previous = std::exchange(h.sink, std::move(sink));
    }
    // previous is released here, outside the lock, in case its captures report on destruction.
}

void ErrorReporting::report(const std::exception& error, const QString& where, Extras extras)
{
    // Tested by dynamic type, so a cancellation caught as a plain std::exception is still dropped.
    if (dynamic_cast<const CancelledError*>(&error))
        return;
    // An error that carries no status skips this filter and is reported.
    if (const auto status = reportableStatusOf(error); status && (*status == 0 || *status == 401))
        return;
    // Replaces a "where" the caller may have put in extras.
    extras.insert(u"where"_s, where);
    const auto sink = currentSink();
    if (!sink)
        return;
    sink(&error, where + u": "_s + describeException(error), extras);
}

void ErrorReporting::warn(const QString& message, const Extras& extras)
{
    if (const auto sink = currentSink())
        sink(nullptr, message, extras);
}

QString ErrorReporting::describe(const DecodingError& error)
{
    // Each key adds a leading dot and each index adds brackets, so items, 2, price builds
    // ".items[2].price"; the trimming below then gives "items[2].price".
    QString path;
    for (const auto& element : error.path()) {
        if (element.isIndex())
            path += u'[' + QString::number(element.index) + u']';
        else
            path += u'.' + element.key();
    }
    while (path.startsWith(u'.'))
        path.remove(0, 1);
    while (path.endsWith(u'.'))
        path.chop(1);

    switch (error.kind()) {
    case DecodingError::Kind::TypeMismatch:
        return path + u" (typeMismatch "_s + error.expectedType() + u')';
    case DecodingError::Kind::ValueNotFound:
        return path + u" (valueNotFound "_s + error.expectedType() + u')';
    case DecodingError::Kind::KeyNotFound:
        return path + u'.' + error.missingKey() + u" (keyNotFound)"_s;
    case DecodingError::Kind::DataCorrupted:
        return path + u" (dataCorrupted)"_s;
    }
    return u"unknown decoding error"_s;
}

} // namespace marovelle
