#pragma once

#include "calls/callengine.h"
#include "calls/calllogitem.h"
#include "calls/callsviewmodel.h"
#include "calls/hotlinecallrow.h"
#include "calls/hotlinerowsmodel.h"
#include "calls/recordingplayback.h"
#include "engine/engineservices.h"
#include "foundation/clock.h"

#include <QQmlEngine>

// The recording player's rules, one per player sheet.
struct RecordingPlaybackForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::RecordingPlayback)
    QML_NAMED_ELEMENT(RecordingPlayback)
};

// The hotline call list and its groups, made in C++ and handed to the screens.
struct CallsViewModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CallsViewModel)
    QML_NAMED_ELEMENT(CallsViewModel)
    QML_UNCREATABLE("made by the main view")
};

struct CallLogItemListModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CallLogItemListModel)
    QML_NAMED_ELEMENT(CallLogItemListModel)
    QML_UNCREATABLE("a group of the call list")
};

// A claimed hotline call as the call list hands it to the engine's answer().
struct ClaimedCallForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::ClaimedCall)
    QML_VALUE_TYPE(claimedCall)
};

// A microphone for an engine made without the application's: the calls it starts stop before any page
// exists, so it is never asked for more.
class NoMicrophone final : public marovelle::MicrophoneAccess {
public:
    Permission permission() override { return Permission::Granted; }
    QCoro::Task<bool> request() override { co_return true; }
};

// The process's call engine as the QML singleton "CallEngine". The application owns it and hands it over
// through the engine's services; an engine without one (a screen test) gets one that builds no call page.
struct CallEngineForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CallEngine)
    QML_NAMED_ELEMENT(CallEngine)
    QML_SINGLETON

public:
    static marovelle::CallEngine* create(QQmlEngine* engine, QJSEngine*)
    {
        EngineServices& services = EngineServices::of(engine);
        if (!services.callEngine) {
            static NoMicrophone microphone;
            services.callEngine = new marovelle::CallEngine({}, microphone, marovelle::Clock::system(), &services);
        }
        QJSEngine::setObjectOwnership(services.callEngine, QJSEngine::CppOwnership);
        return services.callEngine;
    }
};

// The engine's call-account sheet (CallEngine.info).
struct CallAccountInfoForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::CallAccountInfo)
    QML_NAMED_ELEMENT(CallAccountInfo)
    QML_UNCREATABLE("The call engine owns its account sheet")
};

// A group as the hotline screen draws it, with each call's row rules.
struct HotlineRowsModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::HotlineRowsModel)
    QML_NAMED_ELEMENT(HotlineRowsModel)
    QML_UNCREATABLE("The hotline groups make their rows")
};

// The hotline screen's groups as one list.
struct HotlineListModelForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::HotlineListModel)
    QML_NAMED_ELEMENT(HotlineListModel)
    QML_UNCREATABLE("The hotline groups make their list")
};

// The hotline screen's three groups over a call list.
struct HotlineGroupsForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::HotlineGroups)
    QML_NAMED_ELEMENT(HotlineGroups)
};

// One row of the hotline screen (its "row" role).
struct HotlineCallRowForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::HotlineCallRow)
    QML_VALUE_TYPE(hotlineCallRow)
};
