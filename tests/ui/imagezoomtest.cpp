/*
 * Replays pinch and double-tap sequences on ImageZoom and checks the resulting scale and base. The
 * base is the scale at which a pinch starts: updates multiply it, and finishing the pinch stores
 * the result as the next base.
 */
#include "ui/imagezoom.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

using namespace marovelle;

namespace {

// A gesture: pinch magnifications (relative to the pinch's start), the end of the pinch (End), or a
// double tap (-1).
constexpr qreal End = -2;
// Both markers are negative so that they can't be mistaken for a magnification, which is positive.
constexpr qreal DoubleTap = -1;

void play(ImageZoom& zoom, const std::vector<qreal>& steps)
{
    for (qreal step : steps) {
        if (step == End)
            zoom.pinchFinished();
        else if (step == DoubleTap)
            zoom.reset();
        else
            zoom.pinchUpdated(step);
    }
}

} // namespace

// The scale is base times magnification, but at least 1. In the second row 3 ends the first pinch,
// then 3 × 1.2 = 3.6 and 3 × 2 = 6. From 4, a pinch to 0.1 would give 0.4 and is raised to 1.
TEST(ImageZoom, PinchAndDoubleTapRules)
{
    const struct {
        const char* name;
        std::vector<qreal> steps;
        qreal scale;
        qreal base;
    } cases[] = {
        {"untouched", {}, 1, 1},
        {"a pinch continues from the last one", {1.5, 3, End, 1.2, 2, End}, 6, 6},
        {"during a pinch the base stays", {1.5, 3, End, 2}, 6, 3},
        {"inward from the fitted size stays fitted", {0.8, 0.5, End}, 1, 1},
        {"inward from 4x to 0.1 gives 1, not 0.4", {4, End, 0.5, 0.1, End}, 1, 1},
        {"no upper bound", {10, End, 10, End}, 100, 100},
        {"a double tap returns to fitted", {3, End, DoubleTap}, 1, 1},
        {"the next pinch starts from fitted", {3, End, DoubleTap, 2, End}, 2, 2},
        {"a double tap mid-pinch ends it", {3, DoubleTap, End, 2}, 2, 1},
        {"changes below the threshold do not start a pinch", {1.005, End}, 1, 1},
        {"once started, small changes count", {1.5, 1.005, End}, 1.005, 1.005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ImageZoom zoom;
        play(zoom, c.steps);
        EXPECT_DOUBLE_EQ(zoom.scale(), c.scale);
        EXPECT_DOUBLE_EQ(zoom.base(), c.base);
    }
}

TEST(ImageZoom, NotifiesOnlyOnChange)
{
    ImageZoom zoom;
    QSignalSpy scale(&zoom, &ImageZoom::scaleChanged);
    QSignalSpy base(&zoom, &ImageZoom::baseChanged);
    zoom.reset();
    // Both values would fall below 1 and are held there, so nothing changes and no signal may be
    // sent.
    zoom.pinchUpdated(0.5);
    zoom.pinchUpdated(0.4);
    zoom.pinchFinished();
    EXPECT_EQ(scale.count(), 0);
    EXPECT_EQ(base.count(), 0);

    zoom.pinchUpdated(2);
    zoom.pinchFinished();
    EXPECT_EQ(scale.count(), 1);
    EXPECT_EQ(base.count(), 1);
}
