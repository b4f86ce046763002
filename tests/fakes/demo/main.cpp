// The service of the try-out: the fake REST service and identity service on one loopback port, seeded with
// the demo account. Started by scripts/run; never part of the app.
//
//   marovelle-demo-service [--port N] [--identity-config FILE] [--printed DIR [--printer-port N]]
//                          [--tokens FILE] [--pbx WS_URL]
//
// --port 0 picks a free port (the realtime gateway always takes a free one of its own). --identity-config
// writes the identity configuration that points at this service (what ships beside the app's executable) and goes on serving. The first line on standard output
// is the base URL once the service listens; with a printer, the second names its port and folder. The receipt printer keeps one port (19100 unless told), so
// that the printer saved in the app stays good across runs, and numbers its receipts on from the ones
// already in its folder. --tokens keeps the users' refresh tokens, so that the app's saved sign-in works
// after the service restarts.

#include "demochatstore.h"
#include "demogateway.h"
#include "demoseed.h"
#include "fakes/escposdecoder.h"
#include "fakes/fakeidentity.h"
#include "fakes/fakeprinter.h"
#include "fakes/fakeservice.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace marovelle::fakes;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"marovelle-demo-service"_s);

    QCommandLineParser options;
    options.setApplicationDescription(u"The fake service of the Marovelle try-out"_s);
    options.addHelpOption();
    const QCommandLineOption portOption(u"port"_s, u"Loopback port (0 picks a free one)."_s, u"port"_s, u"8765"_s);
    const QCommandLineOption configOption(u"identity-config"_s, u"Write the identity configuration to this file."_s,
                                          u"file"_s);
    const QCommandLineOption printedOption(
        u"printed"_s, u"Run a receipt printer on loopback and write what it receives into this folder."_s, u"dir"_s);
    options.addOption(portOption);
    options.addOption(configOption);
    options.addOption(printedOption);
    const QCommandLineOption printerPortOption(u"printer-port"_s,
                                               u"Port of the receipt printer (0 picks a free one)."_s, u"port"_s,
                                               u"19100"_s);
    options.addOption(printerPortOption);
    const QCommandLineOption tokensOption(
        u"tokens"_s, u"Keep the users' refresh tokens in this file, so that a saved sign-in outlives a restart."_s,
        u"file"_s);
    options.addOption(tokensOption);
    const QCommandLineOption pbxOption(
        u"pbx"_s, u"Hand out extension 1001 of the test registrar listening at this ws:// address as the PBX account."_s,
        u"url"_s);
    options.addOption(pbxOption);
    options.process(app);

    bool portOk = false;
    const uint port = options.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "marovelle-demo-service: not a port: %s\n", qPrintable(options.value(portOption)));
        return 2;
    }

    FakeService service;
    if (!service.start(quint16(port))) {
        std::fprintf(stderr, "marovelle-demo-service: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    FakeIdentity identity(service);
    const std::shared_ptr<DemoChatStore> chats = DemoSeed::install(service, identity);
    if (options.isSet(tokensOption) && !identity.keepRefreshTokensIn(options.value(tokensOption))) {
        std::fprintf(stderr, "marovelle-demo-service: cannot write %s\n", qPrintable(options.value(tokensOption)));
        return 1;
    }
    // The realtime gateway listens on a port of its own; /api/auth/im hands its loopback address out.
    DemoGateway gateway;
    gateway.setCustomer([chats] { return chats->customerWrites(); });
    if (!gateway.start(service)) {
        std::fprintf(stderr, "marovelle-demo-service: cannot start the realtime gateway\n");
        return 1;
    }

    if (options.isSet(configOption)) {
        QFile file(options.value(configOption));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(identity.propertyList()) < 0) {
            std::fprintf(stderr, "marovelle-demo-service: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }

    // The try-out's PBX: the test registrar on loopback, whose extension 1001 the member calls from.
    if (options.isSet(pbxOption)) {
        const QJsonObject account{{u"enabled"_s, true},       {u"extension"_s, u"1001"_s},
                                  {u"sip_user"_s, u"1001"_s}, {u"password"_s, u"secret1001"_s},
                                  {u"domain"_s, u"127.0.0.1"_s}, {u"wss_url"_s, options.value(pbxOption)}};
        const QByteArray json = QJsonDocument(account).toJson(QJsonDocument::Compact);
        service.on("GET", u"/api/pbx/credentials"_s, FakeReply::json(json));
        service.on("POST", u"/api/pbx/credentials/rotate"_s, FakeReply::json(json));
    }

    // A LAN receipt printer for the printer settings: each receipt, decoded, as text and pictures.
    std::unique_ptr<FakePrinter> printer;
    QString printerLine;
    if (options.isSet(printedOption)) {
        const QString folder = options.value(printedOption);
        QDir().mkpath(folder);
        bool printerPortOk = false;
        const uint printerPort = options.value(printerPortOption).toUInt(&printerPortOk);
        printer = std::make_unique<FakePrinter>();
        if (!printerPortOk || printerPort > 65535 || !printer->listen(quint16(printerPort))) {
            std::fprintf(stderr, "marovelle-demo-service: cannot run the printer on 127.0.0.1:%s\n",
                         qPrintable(options.value(printerPortOption)));
            return 1;
        }
        // On from the last run's receipts, never over them.
        int next = 1;
        static const QRegularExpression numbered(u"^receipt-(\\d+)"_s);
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            if (const QRegularExpressionMatch match = numbered.match(name); match.hasMatch())
                next = std::max(next, match.captured(1).toInt() + 1);
        }
        QObject::connect(printer.get(), &FakePrinter::closed, printer.get(), [printer = printer.get(), folder, next]() mutable {
            static qsizetype handled = 0;
            for (; handled < printer->connections().size(); ++handled) {
                const FakePrinter::Connection& job = printer->connections().at(handled);
                if (!job.closed)
                    break;
                const QString base = folder + u"/receipt-%1"_s.arg(next++, 3, 10, QLatin1Char('0'));
                // Each file shows up whole or not at all: whoever watches the folder never reads half a receipt.
                const auto writeText = [&base](const QByteArray& bytes) {
                    QSaveFile text(base + u".txt"_s);
                    if (text.open(QIODevice::WriteOnly) && text.write(bytes) >= 0)
                        text.commit();
                };
                try {
                    const EscPosDecoded decoded = EscPosDecoder::decode(job.bytes);
                    // A picture receipt has no text lines: it leaves only its pictures.
                    const QString lines = decoded.textLines().join(u'\n');
                    if (!lines.trimmed().isEmpty())
                        writeText(lines.toUtf8() + '\n');
                    int n = 0;
                    for (const QImage& image : decoded.images()) {
                        QSaveFile picture(base + u"-%1.png"_s.arg(++n));
                        if (picture.open(QIODevice::WriteOnly) && image.save(&picture, "PNG"))
                            picture.commit();
                    }
                } catch (const EscPosDecodeError& error) {
                    writeText(QByteArray("undecodable: ") + error.what() + '\n');
                }
            }
        });
        printerLine = u"Demo printer: 127.0.0.1 port %1, receipts in %2"_s.arg(printer->port()).arg(folder);
    }

    // The fake records every request for tests; a long try-out has no use for them.
    QTimer forget;
    QObject::connect(&forget, &QTimer::timeout, &service, [&service] { service.clearRequests(); });
    forget.start(60'000);

    // The printer's line follows the address, on standard output as the try-out's other lines are.
    std::printf("%s\n", qPrintable(service.baseUrl().toString()));
    if (!printerLine.isEmpty())
        std::printf("%s\n", qPrintable(printerLine));
    std::fflush(stdout);
    return app.exec();
}
