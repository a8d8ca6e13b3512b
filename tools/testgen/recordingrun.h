#pragma once
// A run of consecutive recordings cut from one continuous signal, as a
// recorder that splits a long session into files writes them: recording k
// holds the samples that follow those of recording k-1, and its start time
// is the run's start plus the whole seconds recorded before it.
#include <filesystem>
#include <vector>

#include "testgen/recordingparams.h"

namespace testgen {

// One recording per entry of `cutSeconds` (each > 0), in `folder`. A
// non-empty params.fileName gets "_1", "_2", ... before its extension.
std::vector<GeneratedRecording> writeRecordingRun(const RecordingParams& params, const std::vector<double>& cutSeconds,
                                                  const std::filesystem::path& folder);

}
