#pragma once
// A small folder with one recording of every format the generator writes,
// each carrying a different modulated signal: the README's run command
// opens it.
#include <filesystem>
#include <vector>

#include "testgen/recordingparams.h"

namespace testgen {

std::vector<RecordingParams> demoParams();
std::vector<GeneratedRecording> writeDemoFolder(const std::filesystem::path& folder);

}
