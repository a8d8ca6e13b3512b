#include "audio/sounddevices.h"

#include <portaudio.h>

#include <cstdlib>
#include <cstring>

#include "common/log.h"

namespace solkat {

bool soundIsNull()
{
    const char* v = std::getenv("KAVLOR_SOUND");
    return v && std::strcmp(v, "null") == 0;
}

bool portAudioReady()
{
    static std::once_flag once;
    static bool ready = false;
    if (soundIsNull())
        return false;
    std::call_once(once, [] {
        const PaError e = Pa_Initialize();
        ready = e == paNoError;
        if (!ready)
            logLine(std::string("Sound: PortAudio did not start: ") + Pa_GetErrorText(e));
    });
    return ready;
}

namespace {

std::string uniqueName(const std::vector<SoundDevice>& list, std::string name)
{
    if (name.size() > 1000)
        name.resize(1000);
    std::string candidate = name;
    for (int n = 2;; ++n) {
        bool taken = false;
        for (const SoundDevice& d : list)
            taken = taken || d.name == candidate;
        if (!taken)
            return candidate;
        candidate = name + " (" + std::to_string(n) + ")";
    }
}

}

int64_t SoundDevices::build()
{
    std::vector<SoundDevice> list;
    if (portAudioReady()) {
        const int n = Pa_GetDeviceCount();
        uint32_t ins = 0, outs = 0;
        for (int i = 0; i < n; ++i) {
            const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
            if (!info)
                continue;
            SoundDevice d;
            d.paIndex = i;
            d.inputs = info->maxInputChannels > 0 ? static_cast<uint32_t>(info->maxInputChannels) : 0;
            d.outputs = info->maxOutputChannels > 0 ? static_cast<uint32_t>(info->maxOutputChannels) : 0;
            d.inputId = d.inputs ? ins++ : 0xFFFFFFFFu;
            d.outputId = d.outputs ? outs++ : 0xFFFFFFFFu;
            d.defaultRate = info->defaultSampleRate;
            d.name = uniqueName(list, info->name ? info->name : "");
            list.push_back(d);
        }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    list_ = std::move(list);
    return static_cast<int64_t>(list_.size());
}

int64_t SoundDevices::count() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int64_t>(list_.size());
}

bool SoundDevices::at(int64_t index, SoundDevice& out) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (index < 0 || index >= static_cast<int64_t>(list_.size()))
        return false;
    out = list_[static_cast<size_t>(index)];
    return true;
}

bool SoundDevices::outputAt(int64_t row, SoundDevice& out) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    int64_t k = 0;
    for (const SoundDevice& d : list_) {
        if (d.outputs == 0)
            continue;
        if (k++ == row) {
            out = d;
            return true;
        }
    }
    return false;
}

}
