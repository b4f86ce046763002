#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace marovelle::fakes {

// One sipp run of a scenario beside kamailio.cfg, for one call; it gives up with an error after 20 s.
class SippProcess {
public:
    ~SippProcess();

    // A callee on KamailioPeer::uasPort.
    bool startCallee(const QString& scenario);
    // A caller (user 1002) of `service` through the registrar.
    bool startCaller(const QString& scenario, const QString& service);

    // Runs the event loop until sipp has ended; true when its scenario passed.
    bool passed();
    QString output() const { return m_output; }

private:
    bool run(const QStringList& arguments);

    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_output;
};

} // namespace marovelle::fakes
