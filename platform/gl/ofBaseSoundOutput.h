#pragma once

// Source of audio to play. The program plays none; the callbacks exist so that
// applications can override them, and do nothing by default.
class ofBaseSoundOutput {
public:
    virtual ~ofBaseSoundOutput() = default;
    virtual void audioOut(float* /*output*/, int /*bufferSize*/, int /*nChannels*/, int /*deviceID*/,
                          unsigned long long /*tickCount*/) {}
    virtual void audioOut(float* /*output*/, int /*bufferSize*/, int /*nChannels*/) {}
    virtual void audioRequested(float* /*output*/, int /*bufferSize*/, int /*nChannels*/) {}
};
