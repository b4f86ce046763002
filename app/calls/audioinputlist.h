#pragma once

#include <QtPlugin>

// What the app and the audio input plugin share (calls/audioinputs/, loaded by the first microphone check that
// needs it, so that Qt Multimedia and the sound server's libraries are no part of the app's start).
class AudioInputList {
public:
    virtual ~AudioInputList() = default;
    // Whether the system lists an audio input at this moment.
    virtual bool anyInput() = 0;
};

#define MAROVELLE_AUDIO_INPUT_LIST_IID "vn.marovelle.AudioInputList/1"
Q_DECLARE_INTERFACE(AudioInputList, MAROVELLE_AUDIO_INPUT_LIST_IID)
