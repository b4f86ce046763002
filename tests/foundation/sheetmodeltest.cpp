/*
 * Checks how long a sheet's model outlives the sheet when the two are released, then destroyed
 * together with the host object. An idle model, or one released without a launcher, is gone at
 * once along with its service. A busy one with a launcher stays until its work ends. Start-up work
 * launched through the sheet ends with it in each case.
 */
#include "foundation/sheetmodel.h"
#include "fakes/callgate.h"
#include "foundation/launchedwork.h"
#include "foundation/loadstate.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

using namespace marovelle;
using namespace marovelle::testing;

namespace {

// A sheet's view model whose member-started work may still run as its sheet goes: its busy is that work.
using SheetView = LoadState;

struct Service {};

} // namespace

TEST(SheetModel, TheModelGoesWithItsSheetUnlessMemberWorkStillRuns) {
    const struct {
        const char* name;
        bool busyAtClose;
        bool launcher;
        bool goneAtClose;
    } cases[] = {
        {"idle: at once", false, true, true},
        {"no session: at once, even while busy", true, false, true},
        {"busy: held until the work ends", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = std::make_unique<QObject>();
        auto sheet =
            std::make_unique<SheetModel<SheetView>>([](const SheetView& m) { return m.isBusy(); }, &SheetView::busyChanged);
        // Parented to the host, so destroying the host would take the model along if it were still
        // a child then.
        auto* model = new SheetView(host.get());
        auto service = std::make_shared<Service>();
        const std::weak_ptr<Service> serviceHeld = service;
        // The pointer is moved in, leaving the test only a weak_ptr, so expiry shows that the
        // sheet's side has let go of the service.
        sheet->set(model, std::move(service));
        // The sheet's start-up work ends with the sheet, whatever happens to the model.
        auto gate = std::make_shared<fakes::CallGate>();
        // The closed gate holds the start-up work at its co_await, so it is still pending when the
        // sheet goes.
        gate->close();
        bool startUpEnded = false;
        bool startUpPassed = false;
        sheet->launch([gate, &startUpEnded, &startUpPassed]() -> QCoro::Task<> {
            struct Ended {
                // Set by the destructor, so it records the end of the coroutine even when it is
                // cut off at the gate. startUpPassed tells that apart from running through.
                bool& flag;
                ~Ended() { flag = true; }
            } mark{startUpEnded};
            co_await gate->pass();
            startUpPassed = true;
        });
        // Stands in for the member work: the model is busy until this hold is reset.
        std::optional<LoadState::BusyHold> work;
        if (c.busyAtClose)
            work.emplace(model->holdBusy());
        const QPointer<SheetView> watched(model);
        // The order matters: the model is released while sheet and host both exist, then the sheet
        // goes, and the host last.
        sheet->release(host.get(), c.launcher ? std::optional(processWorkLauncher()) : std::nullopt);
        sheet.reset();
        host.reset();
        ASSERT_TRUE(spinUntil([&] { return startUpEnded; }));
        EXPECT_FALSE(startUpPassed);
        if (c.goneAtClose) {
            EXPECT_TRUE(watched.isNull());
            EXPECT_TRUE(serviceHeld.expired());
            continue;
        }
        ASSERT_FALSE(watched.isNull()) << "kept past its sheet and host";
        EXPECT_FALSE(serviceHeld.expired()) << "with what its work goes over";
        work.reset();
        // Let go through deleteLater(), which a plain spin of events outside a running loop leaves waiting.
        ASSERT_TRUE(spinUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return watched.isNull();
        }));
        EXPECT_TRUE(serviceHeld.expired());
    }
    cancelProcessWork();
}
