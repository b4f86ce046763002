#pragma once

#include "engine/engineparserstatus.h"
#include "session/session.h"
#include "printing/printersettingscontroller.h"
#include "printing/printerstore.h"
#include "printing/remoteprintcoordinator.h"

#include <QQmlEngine>

// The engine's printer store: the application's, else (an engine of a test that hands none) one of the
// engine's own without preferences, which keeps its settings in memory.
inline marovelle::PrinterStore* enginePrinterStore(QQmlEngine* engine)
{
    EngineServices& services = EngineServices::of(engine);
    if (!services.printerStore)
        services.printerStore = new marovelle::PrinterStore(nullptr, marovelle::Clock::system(), &services);
    return services.printerStore;
}

// The engine's remote print coordinator, made like the store when the engine has none.
inline marovelle::RemotePrintCoordinator* engineRemotePrint(QQmlEngine* engine)
{
    EngineServices& services = EngineServices::of(engine);
    if (!services.remotePrint)
        services.remotePrint = new marovelle::RemotePrintCoordinator(*enginePrinterStore(engine), nullptr,
                                                                     marovelle::Clock::system(), &services);
    return services.remotePrint;
}

// The process's printer store as the QML singleton "PrinterStore" (its printing flag and last error); the
// application owns it and hands it over through the engine's services.
struct PrinterStoreForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PrinterStore)
    QML_NAMED_ELEMENT(PrinterStore)
    QML_SINGLETON

public:
    static marovelle::PrinterStore* create(QQmlEngine* engine, QJSEngine*)
    {
        marovelle::PrinterStore* store = enginePrinterStore(engine);
        QJSEngine::setObjectOwnership(store, QJSEngine::CppOwnership);
        return store;
    }
};

// The remote print coordinator as the QML singleton "RemotePrintCoordinator": the popup over the main view
// shows its phase and closes it.
struct RemotePrintCoordinatorForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::RemotePrintCoordinator)
    QML_NAMED_ELEMENT(RemotePrintCoordinator)
    QML_SINGLETON

public:
    static marovelle::RemotePrintCoordinator* create(QQmlEngine* engine, QJSEngine*)
    {
        marovelle::RemotePrintCoordinator* coordinator = engineRemotePrint(engine);
        QJSEngine::setObjectOwnership(coordinator, QJSEngine::CppOwnership);
        return coordinator;
    }
};

struct PrinterListModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PrinterListModel)
    QML_NAMED_ELEMENT(PrinterListModel)
    QML_UNCREATABLE("Owned by the printer settings")
};

// The printer settings screen's state, one per screen: once made it takes the session, the printer store
// and the coordinator from the engine's services and enters the session's workspace.
class PrinterSettingsState : public marovelle::PrinterSettingsController,
                             public TakesEngineServices<PrinterSettingsState> {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(PrinterSettings)

public:
    using PrinterSettingsController::PrinterSettingsController;

    void complete(EngineServices& services)
    {
        if (services.session)
            attach(*services.session, *enginePrinterStore(qmlEngine(this)), engineRemotePrint(qmlEngine(this)));
    }
};

// The receipt switches and the shop header as the settings screen reads them.
struct PrintOptionsForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::PrintOptions)
    QML_VALUE_TYPE(printOptions)
};

struct ReceiptStoreForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ReceiptStore)
    QML_VALUE_TYPE(receiptStore)
};
