#pragma once
// Stands in for libsolkat's playback and file-output entries while one
// recorder lives: records every start (SetPlaybackFile, SetPlaybackChainFile
// with its arguments, the append flag and sample encoding then in force),
// StopFileOutput, StopPlaybackFile and SetAgcParameters, in call order, and
// answers GetOstrelFileOutputStatus from a script. One at a time, GUI
// thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dsp/fileoutputstatus.h"

class FileOutputRecorder {
public:
    struct Start {
        std::string inPath; // "" for a chain
        std::string outPath;
        int64_t bitsPerSample = 0;
        int64_t dataStart = 0;
        int64_t startSecond = 0, endSecond = 0;
        double lowKHz = 0, highKHz = 0, pbtKHz = 0;
        double centreHz = 0, sampleRate = 0;
        int64_t mode = 0;
        bool chain = false;
        bool append = false;        // SetFileOutputAppend in force at the start
        int64_t floatSamples = -1;  // last SetSampleEncoding before it (-1: none)
    };
    struct Agc {
        int32_t agcOn, hangOn;
        int64_t thresholdDb, manualDb, slopeDb, decayMs;
    };
    struct Status {
        int64_t left;
        uint32_t total;
        dsp::FileOutcome outcome;
    };

    FileOutputRecorder();
    ~FileOutputRecorder();
    FileOutputRecorder(const FileOutputRecorder&) = delete;
    FileOutputRecorder& operator=(const FileOutputRecorder&) = delete;

    std::vector<Start> starts;
    std::vector<Agc> agcCalls;
    std::vector<std::string> calls; // entry names, in call order
    int fileStops = 0;              // StopFileOutput
    int playbackStops = 0;          // StopPlaybackFile

    // Statuses answered one per poll, front first; the last one repeats.
    std::deque<Status> script;
    // Answer to every poll from now on: nothing left, total `total`, `outcome`.
    void finishWith(dsp::FileOutcome outcome, uint32_t total = 44);
    // Answer of GetFileOutputFailureText.
    std::string failureText;
    // Runs at each file-output start (e.g. to make the output file).
    std::function<void(const Start&)> onFileStart;

    void clear();
};
