#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace marovelle {

// What the loopback listener makes of the bytes a connection sent so far: still incoming, too large (dropped),
// no HTTP request (400), not the callback (404), or the callback's parameters (the query's, then a POSTed
// form's). Pure, so that it is fuzzed on its own.
struct LoopbackRequest {
    enum class State { Incomplete, TooLarge, Malformed, NotCallback, Complete };

    static constexpr qsizetype maximumBytes = 64 * 1024;

    State state = State::Incomplete;
    QMap<QString, QString> parameters;

    static LoopbackRequest parse(const QByteArray& received);
};

} // namespace marovelle
