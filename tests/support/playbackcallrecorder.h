#pragma once
// Records the playback and sound-output calls the program makes
// into libsolkat instead of making them, and answers the readouts from
// scripted values, while one recorder lives. One at a time, GUI thread only.
#include <cstdint>
#include <string>
#include <vector>

class PlaybackCallRecorder {
public:
    // One SetPlaybackFile / SetPlaybackChainFile call.
    struct Start {
        bool chain = false;
        std::string inPath;         // file runs: the path bytes as sent
        const void* block = nullptr; // chain runs: the block's address
        std::string outPath;        // "" plays on the sound output
        int64_t bitsPerSample = 0, dataStart = 0, startSecond = 0, endSecond = 0;
        double lowKHz = 0, highKHz = 0, pbtKHz = 0, centreHz = 0, sampleRate = 0;
        int64_t mode = 0;
    };
    struct Agc {
        int32_t agcOn, hangOn;
        int64_t thresholdDb, manualDb, slopeDb, decayMs;
    };
    struct Device {
        std::string name;
        uint32_t inputs = 0, outputs = 0;
    };

    PlaybackCallRecorder();
    ~PlaybackCallRecorder();
    PlaybackCallRecorder(const PlaybackCallRecorder&) = delete;
    PlaybackCallRecorder& operator=(const PlaybackCallRecorder&) = delete;

    // Every call by entry name, in order ("StartSoundOutput 1 0.5", "StopPlaybackFile", ...).
    std::vector<std::string> calls;
    std::vector<Start> starts;
    std::vector<Agc> agc;
    std::vector<int64_t> encodings; // SetSampleEncoding arguments

    // Scripted answers.
    std::vector<Device> devices;    // what BuildSoundDeviceList / GetSoundDeviceInfo report
    int64_t playbackOk = 0;         // GetPlaybackOK; a start sets it to 1, a stop to 0
    std::string readFailure;        // GetPlaybackReadFailure's path ("" answers 0); a sound start or a stop clears it
    int64_t playbackSeconds = 0;
    double carrierKHz = 0;
    double smeterDb = -999.0;
    std::string syslog;             // drained by the first get_syslog_text

    // Calls whose name begins with `entry`, in order.
    std::vector<std::string> callsOf(const std::string& entry) const;
    void clear();
};
