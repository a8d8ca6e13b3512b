#include "wav/wavwriter.h"

#include <sndfile.h>

namespace solkat {

struct solkat_wav_s {
    SNDFILE* file = nullptr;
    uint64_t frames = 0;
};

namespace {
constexpr uint64_t kWavHeaderBytes = 44;
}

uint64_t solkat_wav_file_bytes(uint64_t frames)
{
    return kWavHeaderBytes + 2 * frames;
}

solkat_wav solkat_wav_create(const std::string& path, int rate, std::string& why)
{
    if (rate <= 0) {
        why = "sample rate must be above 0";
        return nullptr;
    }
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    // RF64 that falls back to a plain WAV header when the file stays below 4 GiB.
    info.format = SF_FORMAT_RF64 | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) {
        why = sf_strerror(nullptr);
        return nullptr;
    }
    sf_command(f, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    auto* q = new solkat_wav_s;
    q->file = f;
    return q;
}

bool solkat_wav_write(solkat_wav q, const float* x, size_t n)
{
    if (!q || !q->file)
        return false;
    const sf_count_t w = sf_write_float(q->file, x, static_cast<sf_count_t>(n));
    if (w > 0)
        q->frames += static_cast<uint64_t>(w);
    return w == static_cast<sf_count_t>(n);
}

uint64_t solkat_wav_frames(solkat_wav q)
{
    return q ? q->frames : 0;
}

void solkat_wav_destroy(solkat_wav q)
{
    if (!q)
        return;
    if (q->file)
        sf_close(q->file);
    delete q;
}

}
