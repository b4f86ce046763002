#pragma once

#include "calls/audioinputlist.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QObject>

// The audio inputs as Qt Multimedia lists them.
class MultimediaAudioInputList : public QObject, public AudioInputList {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID MAROVELLE_AUDIO_INPUT_LIST_IID)
    Q_INTERFACES(AudioInputList)

public:
    bool anyInput() override { return !QMediaDevices::audioInputs().isEmpty(); }
};
