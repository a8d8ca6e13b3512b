#include "testgen/recordingrun.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "testgen/formatwriter.h"

namespace testgen {

std::vector<GeneratedRecording> writeRecordingRun(const RecordingParams& params, const std::vector<double>& cutSeconds,
                                                  const std::filesystem::path& folder)
{
    std::vector<GeneratedRecording> out;
    double before = 0.0;  // seconds recorded before the cut
    for (size_t k = 0; k < cutSeconds.size(); ++k) {
        if (!(cutSeconds[k] > 0))
            throw std::runtime_error("every cut must last longer than 0 s");
        const auto firstFrame = static_cast<uint64_t>(std::llround(before * params.sampleRate));
        const auto endFrame = static_cast<uint64_t>(std::llround((before + cutSeconds[k]) * params.sampleRate));
        RecordingParams cut = params;
        cut.firstFrame = params.firstFrame + firstFrame;
        cut.seconds = static_cast<double>(endFrame - firstFrame) / params.sampleRate;
        cut.startUnix = params.startUnix + static_cast<int64_t>(std::floor(before));
        if (!params.fileName.empty()) {
            const std::filesystem::path name(params.fileName);
            cut.fileName = name.stem().string() + "_" + std::to_string(k + 1) + name.extension().string();
        }
        out.push_back(writeRecording(cut, folder));
        before += cutSeconds[k];
    }
    return out;
}

}
