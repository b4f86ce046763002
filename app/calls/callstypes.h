#pragma once

#include "calls/recordingplayback.h"

#include <QQmlEngine>

// The recording player's rules, one per player sheet.
struct RecordingPlaybackForeign {
    Q_GADGET
    QML_FOREIGN(marovelle::RecordingPlayback)
    QML_NAMED_ELEMENT(RecordingPlayback)
};
