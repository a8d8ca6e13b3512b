#pragma once
// The library's AM or SAM receiver driven in-process as its file output
// drives it: the demodulator chain over a +-5 kHz range about the carrier
// (or as wide as asked), the AGC told the chain's headroom and its cut,
// keyed on its carrier levels, started with the run and again once the
// filters have settled (50 ms in), 48 kHz audio. Output sample k stands for recording time k / 48000.
#include <algorithm>
#include <complex>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "agc/agc.h"
#include "demod/demodchain.h"

namespace amjudge {

class LibraryReceiver {
public:
    static constexpr int kAudioRate = 48000;

    LibraryReceiver(double inRate, double carrierHz, bool sam, const solkat::AgcParams& agc, double halfWidthHz = 5000.0)
        : inRate_(inRate)
    {
        solkat::DemodConfig cfg;
        cfg.inRate = inRate;
        cfg.lowHz = carrierHz - halfWidthHz;
        cfg.highHz = carrierHz + halfWidthHz;
        cfg.mode = sam ? solkat::DemodMode::SAM : solkat::DemodMode::AM;
        cfg.audioRate = kAudioRate;
        const char* why = "";
        demod_ = solkat::solkat_demod_create(cfg, &why);
        agc_ = solkat::solkat_agc_create(kAudioRate, agc);
        if (!demod_ || !agc_) {
            release();
            throw std::runtime_error(std::string("library receiver: ") + why);
        }
        solkat::solkat_agc_set_headroom(agc_, solkat::solkat_demod_headroom_db(demod_));
        solkat::solkat_agc_set_cut(agc_, solkat::solkat_demod_cut_hz(demod_));
        solkat::solkat_demod_start(demod_, 0, 0, 0, 0);
        solkat::solkat_agc_start(agc_);
        block_.resize(solkat::solkat_demod_max_output(demod_));
    }
    ~LibraryReceiver() { release(); }
    LibraryReceiver(const LibraryReceiver&) = delete;
    LibraryReceiver& operator=(const LibraryReceiver&) = delete;

    void push(const std::complex<float>* x, size_t n)
    {
        for (size_t done = 0; done < n;) {
            const size_t k = std::min(n - done, solkat::kDemodMaxBlock);
            // complex<float> is two floats, as the F32 word reads them
            const auto* words = reinterpret_cast<const uint8_t*>(x + done);
            take(solkat::solkat_demod_execute_words(demod_, solkat::SampleWord::F32, words, k, block_.data()));
            done += k;
            fed_ += k;
        }
    }

    // The audio of the recording pushed, its last samples brought out by zeros.
    std::vector<float> audio()
    {
        const auto want = static_cast<size_t>(static_cast<double>(fed_) * kAudioRate / inRate_);
        const size_t delay = agcDelay();
        const std::vector<std::complex<float>> zeros(solkat::kDemodMaxBlock / 4);
        for (int guard = 0; out_.size() < want + delay && guard < 1000; ++guard) {
            const auto* words = reinterpret_cast<const uint8_t*>(zeros.data());
            take(solkat::solkat_demod_execute_words(demod_, solkat::SampleWord::F32, words, zeros.size(), block_.data()));
        }
        const size_t from = std::min(delay, out_.size());
        return std::vector<float>(out_.begin() + static_cast<long>(from),
                                  out_.begin() + static_cast<long>(std::min(out_.size(), from + want)));
    }

private:
    void take(size_t na)
    {
        const float* levels = solkat::solkat_demod_carrier_levels(demod_);
        const auto restartAt = static_cast<size_t>(0.05 * kAudioRate);
        for (size_t done = 0; done < na;) {
            size_t k = na - done;
            if (out_.size() + done < restartAt)
                k = std::min(k, restartAt - out_.size() - done);
            solkat::solkat_agc_execute_keyed(agc_, block_.data() + done, levels + done, k);
            done += k;
            if (out_.size() + done == restartAt)
                solkat::solkat_agc_start(agc_);
        }
        out_.insert(out_.end(), block_.begin(), block_.begin() + static_cast<long>(na));
    }

    // The AGC's delay [samples], as an impulse through one switched off shows it.
    static size_t agcDelay()
    {
        solkat::AgcParams off;
        off.on = false;
        solkat::solkat_agc agc = solkat::solkat_agc_create(kAudioRate, off);
        std::vector<float> x(kAudioRate / 10, 0.0f);
        x[0] = 0.5f;
        solkat::solkat_agc_execute(agc, x.data(), x.size());
        solkat::solkat_agc_destroy(agc);
        return static_cast<size_t>(std::find_if(x.begin(), x.end(), [](float v) { return v != 0.0f; }) - x.begin());
    }

    void release()
    {
        if (agc_)
            solkat::solkat_agc_destroy(agc_);
        if (demod_)
            solkat::solkat_demod_destroy(demod_);
        agc_ = nullptr;
        demod_ = nullptr;
    }

    double inRate_;
    solkat::solkat_demod demod_ = nullptr;
    solkat::solkat_agc agc_ = nullptr;
    std::vector<float> block_, out_;
    uint64_t fed_ = 0;
};

}
