#pragma once
// Enumeration of the sound devices (PortAudio), in PortAudio's order. With
// KAVLOR_SOUND=null (CI, tests, a headless box) the list is empty and
// PortAudio is never touched.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace solkat {

struct SoundDevice {
    int paIndex = -1;         // PortAudio device index
    uint32_t inputs = 0;      // input channels
    uint32_t outputs = 0;     // output channels
    uint32_t inputId = 0;     // position among input devices, 0xFFFFFFFF when none
    uint32_t outputId = 0;    // position among output devices, 0xFFFFFFFF when none
    double defaultRate = 0.0; // Hz
    std::string name;         // unique within the list, at most 1023 bytes
};

class SoundDevices {
public:
    // Re-reads the device list; returns the count.
    int64_t build();
    int64_t count() const;
    bool at(int64_t index, SoundDevice& out) const;
    // The device at `row` among the devices with output channels.
    bool outputAt(int64_t row, SoundDevice& out) const;

private:
    mutable std::mutex mutex_;
    std::vector<SoundDevice> list_;
};

// True when KAVLOR_SOUND=null asks for no sound hardware at all.
bool soundIsNull();
// Initialises PortAudio once per process; false when it cannot.
bool portAudioReady();

}
