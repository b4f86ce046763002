#pragma once

#include "decodingerror.h"

#include <QMap>
#include <QString>

#include <exception>
#include <functional>

namespace marovelle {

using Extras = QMap<QString, QString>;

// The one place where failures and warnings leave the core for a reporting back end. The core knows no
// back end: it holds one replaceable sink, installed by the app at start-up. Safe from any thread.
class ErrorReporting {
public:
    // error is null for warnings; it is valid only for the duration of the call.
    using Sink = std::function<void(const std::exception* error, const QString& message, const Extras& extras)>;

    static void install(Sink sink);

    // Drops cancellations and API errors of status 0 or 401 (a lost connection or an expired session is no
    // fault of the program), sets extras["where"] and hands "where: description" to the sink.
    static void report(const std::exception& error, const QString& where, Extras extras = {});
    static void warn(const QString& message, const Extras& extras = {});

    // A short stable text for a decoding failure, such as "items[2].price (typeMismatch String)".
    static QString describe(const DecodingError& error);

    ErrorReporting() = delete;
};

} // namespace marovelle
