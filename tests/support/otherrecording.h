#pragma once
// A chain member's file replaced by another recording of the same layout,
// for the tests of what libsolkat and the start checks make of it.
#include <cstdint>
#include <filesystem>

// Another recording's samples from byte `from` on put in the member's
// place, the member's size and its bytes before `from` kept (from its data
// start: the same header, so the same layout): a file renamed over it, or
// written into it in place. The other recording is an 8000/s ELAD one, a
// loud 1500 Hz tone, in a folder "other" beside the member.
void putOtherSamples(const std::filesystem::path& member, uint64_t from, bool renamedOver);

// The other recording, `seconds` long, copied over the member in place, as
// `cp other member` does: the same inode, cut to nothing first, then
// written whole (its own header, so its own size).
void copyOtherRecordingOver(const std::filesystem::path& member, double seconds);
