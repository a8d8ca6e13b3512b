// The playback half of libsolkat's C entries: each takes the one engine,
// checks its arguments, calls it and maps the result. No exception leaves.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "agc/agc.h"
#include "chain/chainblock.h"
#include "chain/chainfileregistry.h"
#include "common/log.h"
#include "common/samples.h"
#include "playback/engine.h"
#include "solkat.h"

using solkat::PlaybackEngine;

namespace {

PlaybackEngine& engine()
{
    return PlaybackEngine::instance();
}

// The files of the chains the program built, kept beside their blocks.
solkat::ChainFileRegistry& chainFiles()
{
    static solkat::ChainFileRegistry registry;
    return registry;
}

void logFailure(const char* entry)
{
    try {
        solkat::logLine(std::string(entry) + ": internal error");
    } catch (...) {
    }
}

void putU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t u64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(p[i]) << (8 * i);
    return v;
}

// Record `i` of SetChainFileIdentities' block of 48-byte records; unset when it says none.
std::optional<solkat::FileIdentity> identityRecord(const uint8_t* records, size_t i)
{
    const uint8_t* r = records + 48 * i;
    if (u64(r) != 1)
        return std::nullopt;
    return solkat::FileIdentity{u64(r + 8), u64(r + 16), u64(r + 24), static_cast<int64_t>(u64(r + 32)),
                                static_cast<int64_t>(u64(r + 40))};
}

// The files of the block's first `count` records whose record in
// `records` gives an identity, taken now as built (builtFilesAt).
solkat::ChainFiles builtChainFiles(const uint8_t* block, const uint8_t* records, int64_t count)
{
    std::vector<solkat::ReadFile> read;
    std::vector<uint32_t> readRecords;
    for (const solkat::ChainMember& m : solkat::parseChainBlock(block)) {
        if (m.record >= static_cast<uint64_t>(count))
            break;
        if (const std::optional<solkat::FileIdentity> asRead = identityRecord(records, m.record)) {
            read.push_back({m.path, m.dataStart, *asRead});
            readRecords.push_back(m.record);
        }
    }
    std::vector<solkat::BuiltFile> built = solkat::builtFilesAt(read);
    solkat::ChainFiles files(readRecords.empty() ? 0 : readRecords.back() + 1);
    for (size_t i = 0; i < built.size(); ++i)
        files[readRecords[i]] = std::move(built[i]);
    return files;
}

// As snprintf: `t` cut to fit `bytes` with its NUL (none when to is NULL or
// bytes <= 0); returns t's whole length, so the caller can ask again with
// room for all of it.
int64_t copyText(const std::string& t, char* to, int64_t bytes)
{
    if (to && bytes > 0) {
        const size_t n = std::min(t.size(), static_cast<size_t>(bytes - 1));
        std::memcpy(to, t.data(), n);
        to[n] = '\0';
    }
    return static_cast<int64_t>(t.size());
}

solkat::RunRequest requestFrom(const char* outPath, int64_t bits, int64_t startSecond, int64_t endSecond,
                               double lowKHz, double highKHz, double pbtKHz, double centreHz, double sampleRate,
                               int64_t mode)
{
    solkat::RunRequest r;
    r.outPath = outPath ? outPath : "";
    r.bitsPerSample = bits;
    r.floatSamples = solkat::floatSamplesSelected();
    r.startSecond = startSecond;
    r.endSecond = endSecond;
    r.lowKHz = lowKHz;
    r.highKHz = highKHz;
    r.pbtKHz = pbtKHz;
    r.centreHz = std::isfinite(centreHz) ? centreHz : 0.0;
    r.sampleRate = sampleRate;
    r.mode = mode;
    return r;
}

}

extern "C" {

void CreateOstrelBackgroundThread(void)
{
    try {
        engine().startThreads();
    } catch (...) {
        logFailure("CreateOstrelBackgroundThread");
    }
}

void QuitOstrelThread(void)
{
    try {
        engine().quit();
    } catch (...) {
        logFailure("QuitOstrelThread");
    }
}

int64_t BuildSoundDeviceList(void)
{
    try {
        return engine().buildDeviceList();
    } catch (...) {
        logFailure("BuildSoundDeviceList");
        return 0;
    }
}

int64_t GetSoundDeviceInfo(int64_t index, void* info1024, char* name1024)
{
    try {
        solkat::SoundDevice d;
        const bool ok = engine().deviceInfo(index, d);
        if (info1024) {
            auto* p = static_cast<uint8_t*>(info1024);
            const uint32_t fields[6] = {ok ? static_cast<uint32_t>(d.paIndex) : 0u, d.inputs, d.outputs,
                                        d.inputId, d.outputId, 0u};
            for (int i = 0; i < 6; ++i)
                putU32(p + 4 * i, fields[i]);
        }
        copyText(d.name, name1024, 1024);
        return ok ? 1 : 0;
    } catch (...) {
        logFailure("GetSoundDeviceInfo");
        return 0;
    }
}

int64_t StartSoundOutput(int64_t outputRow, double volume01)
{
    try {
        engine().startSound(outputRow, volume01);
        return 1;
    } catch (...) {
        logFailure("StartSoundOutput");
        return 0;
    }
}

int64_t StopSoundOutput(void)
{
    try {
        engine().stopSound();
        return 1;
    } catch (...) {
        logFailure("StopSoundOutput");
        return 0;
    }
}

int64_t setSoundOutputVolume(double volume01)
{
    try {
        engine().setVolume(volume01);
        return 1;
    } catch (...) {
        logFailure("setSoundOutputVolume");
        return 0;
    }
}

int64_t SetAgcParameters(int32_t agcOn, int32_t hangOn, int64_t thresholdDb, int64_t manualDb, int64_t slopeDb,
                         int64_t decayMs)
{
    try {
        engine().setAgc(solkat::agcParamsFrom(agcOn, hangOn, thresholdDb, manualDb, slopeDb, decayMs));
        return 1;
    } catch (...) {
        logFailure("SetAgcParameters");
        return 0;
    }
}

int64_t SetPlaybackFile(const char* inPath, const char* outPath, int64_t bitsPerSample, int64_t dataStart,
                        int64_t startSecond, int64_t endSecond, double lowKHz, double highKHz, double pbtKHz,
                        double centreHz, double sampleRate, int64_t mode)
{
    try {
        solkat::RunRequest r = requestFrom(outPath, bitsPerSample, startSecond, endSecond, lowKHz, highKHz, pbtKHz,
                                           centreHz, sampleRate, mode);
        if (inPath && *inPath)
            r.files.push_back({inPath, dataStart > 0 ? static_cast<uint64_t>(dataStart) : 0, std::nullopt, std::nullopt});
        engine().start(r);
        return 1;
    } catch (...) {
        logFailure("SetPlaybackFile");
        return 0;
    }
}

int64_t SetChainFileIdentities(const void* chainBlock, const void* files48, int64_t count)
{
    try {
        if (!chainBlock || !files48 || count <= 0)
            return 0;
        const auto* block = static_cast<const uint8_t*>(chainBlock);
        solkat::ChainFiles files = builtChainFiles(block, static_cast<const uint8_t*>(files48), count);
        const int64_t fingerprinted = std::count_if(files.begin(), files.end(), [](const auto& f) {
            return f && f->fingerprint;
        });
        chainFiles().add(block, std::move(files));
        return fingerprinted;
    } catch (...) {
        logFailure("SetChainFileIdentities");
        return 0;
    }
}

int64_t GetChangedChainFile(const void* chainBlock, int64_t firstRecord, int64_t endRecord)
{
    try {
        if (!chainBlock || endRecord <= std::max<int64_t>(firstRecord, 0))
            return -1;
        const auto clamp = [](int64_t r) { return static_cast<uint32_t>(std::clamp<int64_t>(r, 0, solkat::kChainMaxMembers)); };
        const std::optional<uint32_t> changed =
            chainFiles().firstChanged(static_cast<const uint8_t*>(chainBlock), clamp(firstRecord), clamp(endRecord));
        return changed ? static_cast<int64_t>(*changed) : -1;
    } catch (...) {
        logFailure("GetChangedChainFile");
        return -1;
    }
}

int64_t SetPlaybackChainFile(const void* chainBlock, const char* outPath, int64_t bitsPerSample, int64_t dataStart,
                             int64_t startSecond, int64_t endSecond, double lowKHz, double highKHz, double pbtKHz,
                             double centreHz, double sampleRate, int64_t mode)
{
    (void)dataStart; // each member's own data start travels in its record
    try {
        solkat::RunRequest r = requestFrom(outPath, bitsPerSample, startSecond, endSecond, lowKHz, highKHz, pbtKHz,
                                           centreHz, sampleRate, mode);
        const auto* block = static_cast<const uint8_t*>(chainBlock);
        const std::shared_ptr<const solkat::ChainFiles> built = chainFiles().find(block);
        for (const solkat::ChainMember& m : solkat::parseChainBlock(block))
            r.files.push_back({m.path, m.dataStart, solkat::memberSamples(m, sampleRate),
                               built && m.record < built->size() ? (*built)[m.record] : std::nullopt});
        engine().start(r);
        return 1;
    } catch (...) {
        logFailure("SetPlaybackChainFile");
        return 0;
    }
}

void StopPlaybackFile(void)
{
    try {
        engine().stopPlayback();
    } catch (...) {
        logFailure("StopPlaybackFile");
    }
}

int64_t SetPlaybackPause(int64_t paused)
{
    try {
        engine().setPause(paused != 0);
        return 1;
    } catch (...) {
        logFailure("SetPlaybackPause");
        return 0;
    }
}

int64_t SetPlaybackTimeIntoFile(int64_t second)
{
    try {
        engine().seek(second < 0 ? 0 : second);
        return 1;
    } catch (...) {
        logFailure("SetPlaybackTimeIntoFile");
        return 0;
    }
}

int64_t GetPlaybackOK(void)
{
    try {
        return engine().playbackGoing() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int64_t GetPlaybackReadFailure(char* path, int64_t bytes)
{
    try {
        return copyText(engine().playbackReadFailure(), path, bytes);
    } catch (...) {
        logFailure("GetPlaybackReadFailure");
        return copyText(std::string(), path, bytes);
    }
}

int64_t GetOstrelFileOutputStatus(void* status8)
{
    try {
        uint64_t total = 0;
        solkat::FileOutcome outcome = solkat::FileOutcome::Complete;
        const int64_t left = engine().fileStatus(total, outcome);
        if (status8) {
            // only 32 bits travel: a larger total reads as the largest one
            putU32(static_cast<uint8_t*>(status8), total > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(total));
            putU32(static_cast<uint8_t*>(status8) + 4, static_cast<uint32_t>(outcome));
        }
        return left;
    } catch (...) {
        logFailure("GetOstrelFileOutputStatus");
        if (status8) {
            putU32(static_cast<uint8_t*>(status8), 0);
            putU32(static_cast<uint8_t*>(status8) + 4, static_cast<uint32_t>(solkat::FileOutcome::WriteFailed));
        }
        return 0;
    }
}

int64_t GetFileOutputFailureText(char* text, int64_t bytes)
{
    try {
        return copyText(engine().fileFailureText(), text, bytes);
    } catch (...) {
        logFailure("GetFileOutputFailureText");
        return copyText(std::string(), text, bytes);
    }
}

void StopFileOutput(void)
{
    try {
        engine().stopFile();
    } catch (...) {
        logFailure("StopFileOutput");
    }
}

int64_t SetFileOutputAppend(int64_t append)
{
    try {
        engine().setFileAppend(append != 0);
        return 1;
    } catch (...) {
        logFailure("SetFileOutputAppend");
        return 0;
    }
}

int64_t GetPlaybackSeconds(void)
{
    try {
        return engine().playbackSeconds();
    } catch (...) {
        return 0;
    }
}

double GetPlaybackCarrierFreq(void)
{
    try {
        return engine().carrierKHz();
    } catch (...) {
        return 0.0;
    }
}

double GetPlaybackSmeterAverage(void)
{
    try {
        return engine().smeterDbm();
    } catch (...) {
        return -999.0;
    }
}

void GetPlaybackCarrierSpectrumBuf(int64_t bins, double* levels, double* freqTerm1Hz, double* freqTerm2Hz,
                                   double* spanHz)
{
    try {
        engine().carrierSpectrum(bins, levels, freqTerm1Hz, freqTerm2Hz, spanHz);
    } catch (...) {
        logFailure("GetPlaybackCarrierSpectrumBuf");
    }
}

}
