#pragma once

#include "ui/mainviewservices.h"

#include <QObject>

class QQmlEngine;

namespace marovelle {
class BrowserOpener;
class CallEngine;
class CallRequester;
class Clock;
class MediaDiskCache;
class PlatformPushCoordinator;
class PrinterStore;
class ReceiptPrinter;
class RemotePrintCoordinator;
class Session;
} // namespace marovelle

// What the application hands to the QML of one engine: the instances that the singletons' create() return
// and the services of the items that QML makes (cached images, main view controllers). One object per engine,
// its child, filled by whoever owns the engine (MarovelleApp, a test's setup) before the first QML file that
// needs it loads, and outlived by what it points to. Nothing here is process-wide: a second engine gets its
// own. A feature that adds a QML singleton over a C++-owned instance adds its pointer here and reads it back
// in its static create().
class EngineServices : public QObject {
    Q_OBJECT

public:
    // The engine's services, made empty on the first ask.
    static EngineServices& of(QQmlEngine* engine);
    // The services of the engine that made `object`; null when no engine made it.
    static EngineServices* of(const QObject* object);

    marovelle::Session* session = nullptr;           // the "Session" singleton
    marovelle::MediaDiskCache* mediaCache = nullptr; // every CachedImage; null: remote pictures stay empty
    marovelle::MainViewServices mainView;            // every MainViewController
    marovelle::PlatformPushCoordinator* push = nullptr; // the "PushCoordinator" singleton
    marovelle::ReceiptPrinter* printer = nullptr; // receipts of the order screens; null: no printers
    marovelle::PrinterStore* printerStore = nullptr; // the "PrinterStore" singleton (the printer settings)
    marovelle::RemotePrintCoordinator* remotePrint = nullptr; // the "RemotePrintCoordinator" singleton
    marovelle::BrowserOpener* browser = nullptr;  // web addresses the screens open; null: none opens
    marovelle::CallRequester* callRequester = nullptr;  // the "CallDialer" singleton; null: no call buttons
    marovelle::CallEngine* callEngine = nullptr; // the "CallEngine" singleton; null: one that builds no page
    marovelle::Clock* callClock = nullptr; // the call engine's clock (the talk timer's); null: the system's

private:
    using QObject::QObject;
};
