#pragma once
// A small folder with one recording of every format the generator writes,
// each carrying a different modulated signal: the README's run command
// opens it.
#include <filesystem>
#include <vector>

#include "testgen/recordingspec.h"

namespace testgen {

std::vector<RecordingSpec> demoSpecs();
std::vector<GeneratedRecording> writeDemoFolder(const std::filesystem::path& folder);

}
