#pragma once
// The samples of a run: one recording, or the members of a chain placed end
// to end. Every member is opened and measured at the run's start (so a
// missing file is known at once); afterwards only the member being read is
// held open. Reads never run past a member's data. A member whose file as
// the chain was built is known is read only while it is still that file
// (common/builtfile.h): every read judges its file on the descriptor it
// reads (one fstat while the file keeps its status) before each read and
// again after it, and every start and seek opens it afresh, so a file
// written over while a run reads it is seen at the read it moved under or
// the next. A read that comes up short on a file still under its name
// waits a moment for it to settle before it judges it (a copy over a file
// cuts it to nothing first).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/builtfile.h"
#include "common/samples.h"

namespace solkat {

struct SourceFile {
    std::string path;
    uint64_t dataStart = 0; // bytes before the first sample
    // Complex samples the member holds in its chain, as the chain was built;
    // unset: all the file holds after dataStart when the run starts.
    std::optional<uint64_t> samples;
    // Its file as the chain was built; unset: not known.
    std::optional<BuiltFile> built;
};

typedef struct solkat_source_s* solkat_source;

// files : members in play order (one for a plain recording);
// word : sample word of every member. Returns NULL (and sets `why`) when no
// member can be opened or the word is unknown. A member with its `samples`
// keeps exactly that place, whatever its file holds now (one that grew is
// read as built; one that cannot be opened or holds less ends a read that
// reaches it), so later members never move. A member without them that
// cannot be opened is skipped with a log line.
solkat_source solkat_source_create(const std::vector<SourceFile>& files, SampleWord word, std::string& why);
void solkat_source_destroy(solkat_source q);
// Complex samples in all members together.
uint64_t solkat_source_length(solkat_source q);
// Moves to sample index `pos` (clamped to the length).
void solkat_source_seek(solkat_source q, uint64_t pos);
uint64_t solkat_source_position(solkat_source q);
// Reads up to n samples as recorded (words of solkat_source_word, I/Q
// interleaved), left at *words until the next read; returns how many (0 at
// the end, and after a failed read). The demodulator converts them on its
// way. A member that cannot be read, or whose file is no longer the one the
// chain was built from (AsBuilt::Changed: one that grew, or was cut in
// place, still is; also judged after the read where its status moved
// during it), fails the read where its samples begin: nothing of it is
// given. A read that comes up short on a file still under its name first
// waits for it to settle (solkat_source_set_settle_wait): its own bytes
// back, it reads on; other bytes fail it as changed; still short, as cut
// (a file too short to hold any of the fingerprint's sample regions,
// AsBuilt::Short, counts as short: none of its bytes is read).
size_t solkat_source_read_words(solkat_source q, size_t n, const uint8_t** words);
// The samples [first, end) of the span a run is to deliver (at its start
// and at each seek): the walks below take a member holding them that grew
// or was cut in place (AsBuilt::Grown, Cut) as the file the chain was built
// from, as a read does. The member held open is closed, so the next read
// looks at its file again.
void solkat_source_set_span(solkat_source q, uint64_t first, uint64_t end);
// Where a lead-in before sample `first` may begin: the earliest sample s,
// min(earliest, first) <= s <= first, such that every member holding
// samples of [s, first) may be read now: it opened at the start holding
// them, and one whose file as built is known is still that file at this
// call (asBuiltAt: one stat, or its size and content where the status
// changed): a file renamed over it, rewritten, cut or grown (outside the
// span) is done without, as if the recording began after it; a chmod, a
// link or a touch is not.
uint64_t solkat_source_lead_from(solkat_source q, uint64_t first, uint64_t earliest);
// The other way: the end e, from <= e <= max(from, min(limit, length)), of
// the samples from `from` on that may be read now, by the same rule. A
// member that may not be read is done without, as if the recording ended
// before it.
uint64_t solkat_source_read_to(solkat_source q, uint64_t from, uint64_t limit);
SampleWord solkat_source_word(solkat_source q);
// Whether a member could not be read where its samples should be (it was
// removed, shrank, gave a read error such as a vanished drive, or is no
// longer the file the chain was built from): the read stopped before it,
// and every later read gives nothing.
bool solkat_source_failed(solkat_source q);
// The path of that member; "" when no read failed.
std::string solkat_source_failed_path(solkat_source q);
// Why, as words that follow its quoted path: "changed since the chain was
// built" or "could not be read"; "" when no read failed.
std::string solkat_source_failure_cause(solkat_source q);
// Asked, on the reading thread, while a read that came up short on a
// member's file still under its name waits (at most 0.5 s) for the file to
// settle, at each look at its size: false ends the wait there, and the
// file is judged as it is then. A run that cannot wait so long (its sound
// would run dry, or it is stopping) says so.
using SettleWait = std::function<bool()>;
void solkat_source_set_settle_wait(solkat_source q, SettleWait keepWaiting);
// Closes the member held open (a run that has ended keeps no file open);
// a later read opens it again.
void solkat_source_close_files(solkat_source q);

}
