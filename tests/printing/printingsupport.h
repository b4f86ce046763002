#pragma once

#include "printing/lanprinttransport.h"
#include "printing/printerror.h"

#include "foundation/cancellation.h"

#include <memory>
#include <optional>

namespace marovelle::testing {

inline PrinterConfig loopbackPrinter(quint16 port, PaperWidth paper = PaperWidth::mm80, PrintMode mode = PrintMode::Text)
{
    return PrinterConfig{QStringLiteral("p-1"), QStringLiteral("Quầy"), QStringLiteral("127.0.0.1"), int(port),
                         paper, mode, true};
}

// How one send ended, and how often its caller was resumed.
struct SendOutcome {
    int resumes = 0;
    bool sent = false;
    bool cancelled = false;
    std::optional<PrintError> error;

    bool finished() const { return resumes > 0; }
};

inline std::shared_ptr<SendOutcome> startSend(CancelScope& scope, PrintTransport& transport, QByteArray data,
                                              PrinterConfig printer)
{
    auto outcome = std::make_shared<SendOutcome>();
    scope.launch([&transport, data, printer, outcome]() -> QCoro::Task<> {
        try {
            co_await transport.send(data, printer);
            outcome->sent = true;
        } catch (const PrintError& error) {
            outcome->error = error;
        } catch (const CancelledError&) {
            outcome->cancelled = true;
        }
        ++outcome->resumes;
    });
    return outcome;
}

} // namespace marovelle::testing

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

namespace marovelle::testing {

// The process's resident memory now, from the kernel's own count (VmRSS); 0 when it cannot be read.
inline qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

// A PNG under the build folder's screenshots folder.
inline QString screenshotPath(const QString& name)
{
    QDir().mkpath(QStringLiteral(MAROVELLE_SCREENSHOT_DIR));
    return QStringLiteral(MAROVELLE_SCREENSHOT_DIR "/") + name;
}

// Runs an oracle program (tesseract, zbarimg, qrencode) to its end and returns its standard output.
inline QByteArray runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Tesseract's OpenMP threads crawl on a busy machine (tens of seconds instead of a fraction of one).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return process.readAllStandardOutput();
}

} // namespace marovelle::testing
