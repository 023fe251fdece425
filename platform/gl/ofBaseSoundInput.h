#pragma once

// Receiver of recorded audio. The program records none; the callbacks exist so that
// applications can override them, and do nothing by default.
class ofBaseSoundInput {
public:
    virtual ~ofBaseSoundInput() = default;
    virtual void audioIn(float* /*input*/, int /*bufferSize*/, int /*nChannels*/, int /*deviceID*/,
                         unsigned long long /*tickCount*/) {}
    virtual void audioIn(float* /*input*/, int /*bufferSize*/, int /*nChannels*/) {}
    virtual void audioReceived(float* /*input*/, int /*bufferSize*/, int /*nChannels*/) {}
};
