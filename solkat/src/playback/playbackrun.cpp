#include "playback/playbackrun.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "audio/soundoutput.h"
#include "common/log.h"
#include "common/calibration.h"
#include "playback/carriertap.h"
#include "playback/testhooks.h"
#include "wav/wavwriter.h"

namespace solkat {

namespace {
constexpr double kSoundBlockSeconds = 0.02;
constexpr double kSoundQueueSeconds = 0.15;
// Sound left in the ring when a short read's wait for its file ends.
constexpr double kSettleReserveSeconds = 0.05;
constexpr double kSmeterSeconds = 0.5;
// After the filters, what the demodulators need to settle: the DC removal
// (30 Hz, 5 ms time constant) to far below a 16-bit output, the carrier loop.
// AM's and SAM's carrier tracker starts from the mean of what it reads
// ahead, so their settle counts from past that reading.
constexpr double kSettleSeconds = 0.05;
constexpr double kMaxLeadSeconds = 6.0; // bound of the AGC's lead-in
constexpr size_t kMirrorBlock = kDemodMaxBlock / 2; // samples per solkat_demod_execute_mirrored
constexpr size_t kZeroStep = 4096;                   // zeros per step past a span's end
constexpr auto kIdle = std::chrono::milliseconds(5);

uint64_t sampleAt(int64_t second, double rate)
{
    if (second <= 0)
        return 0;
    const double s = static_cast<double>(second) * rate;
    return s >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(s);
}

// The whole second recording sample `sample` lies in; a second's first
// sample (sampleAt, rounded down) counts to that second.
int64_t secondOf(uint64_t sample, double rate)
{
    return static_cast<int64_t>((static_cast<double>(sample) + 1.0) / rate);
}
}

AgcParams RunShared::agcParams() const
{
    std::lock_guard<std::mutex> lock(agcMutex_);
    return agc_;
}

void RunShared::setAgc(const AgcParams& p)
{
    {
        std::lock_guard<std::mutex> lock(agcMutex_);
        agc_ = p;
    }
    agcGeneration.fetch_add(1);
}

PlaybackRun::PlaybackRun(const RunRequest& r, RunShared& shared, SoundOutput* sound, CarrierTap* tap)
    : shared_(shared)
    , sound_(sound)
    , tap_(tap)
    , toFile_(!r.outPath.empty())
    , outPath_(r.outPath)
{
    if (!open(r)) {
        finish(failure_);
        return;
    }
    active_.store(true);
    thread_ = std::thread([this] { loop(); });
}

PlaybackRun::~PlaybackRun()
{
    halt(FileOutcome::Stopped);
    solkat_source_destroy(source_);
    solkat_demod_destroy(demod_);
    solkat_agc_destroy(agc_);
}

void PlaybackRun::stop()
{
    stop_.store(true);
}

void PlaybackRun::halt(FileOutcome why)
{
    if (thread_.joinable()) {
        stopOutcome_.store(static_cast<uint32_t>(why));
        stop();
        thread_.join();
    }
    finish(why);
}

std::string PlaybackRun::failureText() const
{
    std::lock_guard<std::mutex> lock(failureTextMutex_);
    return failureText_;
}

std::string PlaybackRun::unreadablePath() const
{
    std::lock_guard<std::mutex> lock(unreadableMutex_);
    return unreadable_;
}

std::string PlaybackRun::unreadableCause() const
{
    std::lock_guard<std::mutex> lock(unreadableMutex_);
    return unreadableCause_;
}

// Whether a read that came up short may wait on for its file to settle
// (solkat_source_set_settle_wait). The wait is on this run's own thread,
// which the sound callback never waits on: it only takes from the
// lock-free ring. So a sound run's wait is bounded by what the ring still
// holds (it keeps kSoundQueueSeconds queued, at least kSettleReserveSeconds
// of them left for the read, the demodulator and the ring's refill after
// the wait), and the sound never runs dry; a file output waits the
// source's whole bound. A stop ends the wait.
bool PlaybackRun::mayWaitForFile() const
{
    if (stop_.load())
        return false;
    return toFile_ || static_cast<double>(sound_->ring().readable()) / audioRate_ > kSettleReserveSeconds;
}

void PlaybackRun::seek(int64_t second)
{
    const uint64_t length = solkat_source_length(source_);
    const uint64_t s = std::min(sampleAt(second, rate_), length);
    // in this order: the worker, which may show the clock meanwhile, then
    // sees the seek before it shows it again (showClock)
    seekTo_.store(static_cast<int64_t>(s));
    shared_.positionSeconds.store(secondOf(s, rate_));
}

bool PlaybackRun::open(const RunRequest& r)
{
    const std::string what = toFile_ ? "File output" : "Playback";
    std::string why;
    rate_ = r.sampleRate;
    source_ = solkat_source_create(r.files, sampleWordFor(r.bitsPerSample, r.floatSamples), why);
    solkat_source_set_settle_wait(source_, [this] { return mayWaitForFile(); });
    const char* dwhy = "";
    audioRate_ = toFile_ ? kFileAudioRate : sound_->rate();
    demodCfg_.inRate = r.sampleRate;
    demodCfg_.lowHz = r.lowKHz * 1000.0 - r.centreHz;
    demodCfg_.highHz = r.highKHz * 1000.0 - r.centreHz;
    demodCfg_.pbtHz = r.pbtKHz * 1000.0;
    demodCfg_.mode = demodModeFrom(r.mode);
    demodCfg_.audioRate = audioRate_;
    if (source_)
        demod_ = solkat_demod_create(demodCfg_, &dwhy);
    if (!source_ || !demod_) {
        logLine(what + ": not started: " + (source_ ? std::string(dwhy) : why));
        const bool unreadable = !source_ && sampleWordFor(r.bitsPerSample, r.floatSamples) != SampleWord::Invalid;
        failure_ = unreadable ? FileOutcome::RecordingUnreadable : FileOutcome::BadSettings;
        failureWhy_ = source_ ? std::string(dwhy) : why;
        return false;
    }
    if (demodCfg_.mode == DemodMode::Unknown)
        logLine(what + ": mode " + std::to_string(r.mode) + " is not known, playing silence");
    agcSeen_ = shared_.agcGeneration.load();
    agcParams_ = shared_.agcParams();
    agc_ = solkat_agc_create(audioRate_, agcParams_);
    solkat_agc_set_headroom(agc_, solkat_demod_headroom_db(demod_));
    if (!solkat_agc_set_cut(agc_, solkat_demod_cut_hz(demod_))) {
        failureWhy_ = "filter design failed";
        return false;
    }
    const uint64_t length = solkat_source_length(source_);
    const uint64_t first = std::min(sampleAt(r.startSecond, rate_), length);
    endSample_ = std::max(first, std::min(sampleAt(r.endSecond, rate_), length));
    if (toFile_ && endsPastSource(r, length))
        return false;
    solkat_source_seek(source_, first);
    audio_.resize(solkat_demod_max_output(demod_));
    if (toFile_)
        return openFileOutput(r, first);
    const double carrierHz = solkat_demod_carrier_hz(demod_);
    shared_.carrierKHz.store((r.centreHz + carrierHz) / 1000.0);
    clockShown_ = secondOf(first, rate_);
    shared_.positionSeconds.store(clockShown_);
    tap_->restart(solkat_demod_channel_rate(demod_), r.centreHz, carrierHz);
    return true;
}

// A caller asks for whole seconds up to the last one that begins in the
// recording, so a short last second is the recording's own end. A span
// whose last second has no sample here means the file holds less than when
// the caller measured it: written up to the file's end, the output would
// pass for the whole span.
bool PlaybackRun::endsPastSource(const RunRequest& r, uint64_t length)
{
    if (r.endSecond <= std::max<int64_t>(r.startSecond, 0) || sampleAt(r.endSecond - 1, rate_) < length)
        return false;
    const std::string path = r.files.empty() ? std::string() : r.files.back().path;
    failure_ = FileOutcome::RecordingUnreadable;
    failureWhy_ = "\"" + path + "\" ends before the span's end at " + std::to_string(r.endSecond) + " s";
    logLine("File output: not started: " + failureWhy_);
    std::lock_guard<std::mutex> lock(unreadableMutex_);
    unreadable_ = path;
    return true;
}

bool PlaybackRun::openFileOutput(const RunRequest& r, uint64_t first)
{
    std::string why;
    wav_ = solkat_wav_create(r.outPath, audioRate_, r.append, failure_, why);
    if (!wav_) {
        failureWhy_ = why;
        logLine("File output: cannot write \"" + r.outPath + "\": " + why);
        return false;
    }
    spanFrames_ = framesOf(endSample_ - first);
    const uint64_t old = solkat_wav_frames(wav_); // an appended file's samples
    total_.store(solkat_wav_file_bytes(old + spanFrames_));
    const uint64_t done = old > 0 ? solkat_wav_file_bytes(old) : 0;
    remaining_.store(std::max<int64_t>(static_cast<int64_t>(total_.load() - done), 1));
    return true;
}

// Ends the run once: a file output is committed when complete, else its
// temporary goes; the outcome is in place before "0 bytes left" shows.
void PlaybackRun::finish(FileOutcome how)
{
    if (finished_)
        return;
    finished_ = true;
    solkat_source_close_files(source_);
    if (toFile_) {
        std::string why;
        if (wav_ && how == FileOutcome::Complete)
            how = solkat_wav_commit(wav_, why);
        solkat_wav_destroy(wav_);
        wav_ = nullptr;
        if (how != FileOutcome::Complete && how != failure_)
            logLine("File output: \"" + outPath_ + "\" not written (" + fileOutcomeText(how)
                    + (why.empty() ? "" : ": " + why) + "); the file of that name is left as it was");
        if (how == failure_ && why.empty())
            why = failureWhy_;
        if (how != FileOutcome::Complete && how != FileOutcome::Stopped && how != FileOutcome::Replaced) {
            std::lock_guard<std::mutex> lock(failureTextMutex_);
            failureText_ = why.empty() ? std::string(fileOutcomeText(how)) : why;
        }
        outcome_.store(static_cast<uint32_t>(how));
        remaining_.store(0);
    } else if (sound_) {
        sound_->setProducerActive(false);
    }
    active_.store(false);
}

bool PlaybackRun::deliver(const float* audio, size_t n)
{
    // the lead-in and the AGC's delay come first
    const size_t skip = static_cast<size_t>(std::min<uint64_t>(n, skipFrames_));
    skipFrames_ -= skip;
    audio += skip;
    n -= skip;
    // the chain runs on past the span's end until its last sample is out
    n = static_cast<size_t>(std::min<uint64_t>(n, framesLeft_));
    framesLeft_ -= n;
    if (n == 0 && !toFile_)
        return true;
    if (toFile_) {
        if (!solkat_wav_write(wav_, audio, n)) {
            std::string why;
            failure_ = solkat_wav_failure(wav_, why);
            failureWhy_ = why;
            logLine("File output: writing \"" + outPath_ + "\" failed: " + why);
            return false;
        }
        const uint64_t written = solkat_wav_file_bytes(solkat_wav_frames(wav_));
        const uint64_t total = total_.load();
        remaining_.store(written < total ? static_cast<int64_t>(total - written) : 1);
        return true;
    }
    AudioRing& ring = sound_->ring();
    size_t done = 0;
    while (done < n && !stop_.load() && seekTo_.load() < 0) {
        const size_t put = ring.write(audio + done, n - done);
        sound_->noteQueued(audio + done, put);
        done += put;
        framesOut_ += put;
        if (done < n)
            std::this_thread::sleep_for(kIdle);
    }
    // from the first audio on, a short ring is an underrun
    sound_->setProducerActive(true);
    return true;
}

// The AGC over n samples of audio, keyed on the carrier's level where the
// mode gives one.
void PlaybackRun::executeAgc(float* audio, const float* levels, size_t n)
{
    if (levels)
        solkat_agc_execute_keyed(agc_, audio, levels, n);
    else
        solkat_agc_execute(agc_, audio, n);
}

// The AGC over n samples of audio, started afresh where the lead-in has
// settled, and the audio delivered. From that start on the audio is held
// until there is as much of it as the AGC's cut settles on, so the cut
// starts as if it had been running on what that audio continues, not from
// rest.
bool PlaybackRun::levelAndDeliver(float* audio, const float* levels, size_t n)
{
    takeAgcSettings();
    size_t done = 0;
    while (done < n && !holding_) {
        const size_t k = agcStartDue_ ? static_cast<size_t>(std::min<uint64_t>(n - done, agcStartIn_)) : n - done;
        executeAgc(audio + done, levels ? levels + done : nullptr, k);
        done += k;
        if (agcStartDue_ && (agcStartIn_ -= k) == 0) {
            agcStartDue_ = false;
            solkat_agc_start(agc_);
            holding_ = solkat_agc_cut_ahead(agc_) > 0;
        }
    }
    if ((done > 0 || !holding_) && !deliver(audio, done))
        return false;
    if (!holding_)
        return true;
    held_.insert(held_.end(), audio + done, audio + n);
    if (levels)
        heldLevels_.insert(heldLevels_.end(), levels + done, levels + n);
    return held_.size() < solkat_agc_cut_ahead(agc_) || releaseHeld();
}

// The held audio through the AGC, its cut settled on it first, and
// delivered; also where the span's audio ends before there is enough.
bool PlaybackRun::releaseHeld()
{
    if (!holding_)
        return true;
    holding_ = false;
    solkat_agc_settle_cut(agc_, held_.data(), std::min(held_.size(), solkat_agc_cut_ahead(agc_)));
    executeAgc(held_.data(), heldLevels_.empty() ? nullptr : heldLevels_.data(), held_.size());
    const bool ok = deliver(held_.data(), held_.size());
    held_.clear();
    heldLevels_.clear();
    return ok;
}

// The AGC settings the entries gave since the last look, from the next
// sample on (no restart: an AGC turned on goes on from its state).
void PlaybackRun::takeAgcSettings()
{
    const uint64_t gen = shared_.agcGeneration.load();
    if (gen == agcSeen_)
        return;
    agcSeen_ = gen;
    agcParams_ = shared_.agcParams();
    solkat_agc_set(agc_, agcParams_);
}

// Reads up to n samples at the source's position; false (the failure set)
// when the recording gives none.
bool PlaybackRun::readWords(size_t n, const uint8_t** words, size_t& got)
{
    testing::noteRead(solkat_source_position(source_));
    got = solkat_source_read_words(source_, n, words);
    samplesRead_.fetch_add(got, std::memory_order_relaxed);
    if (got > 0 && !(toFile_ && solkat_source_failed(source_)))
        return true;
    // a stop that cut a wait for a file short is a stop, not a failure of the file
    if (stop_.load()) {
        failure_ = static_cast<FileOutcome>(stopOutcome_.load());
        return false;
    }
    failure_ = FileOutcome::RecordingUnreadable;
    std::lock_guard<std::mutex> lock(unreadableMutex_);
    unreadable_ = solkat_source_failed_path(source_);
    unreadableCause_ = solkat_source_failure_cause(source_);
    if (!unreadable_.empty())
        failureWhy_ = "\"" + unreadable_ + "\" " + unreadableCause_;
    return false;
}

// Feeds the chain as many mirror images as [lo, hi] holds samples, beside
// `centre` on the side away from them (before it at a start, after it at
// the recording's end), and delivers them. They continue what is steady
// through the centre (solkat_demod_mirror_at): a block beside the centre
// gives each frequency's phase, and samples a block or more farther away,
// those nearest the centre's images last, give the images.
bool PlaybackRun::mirror(uint64_t centre, uint64_t lo, uint64_t hi)
{
    const SampleWord word = solkat_source_word(source_);
    const bool before = centre < lo;
    const MirrorSpan span = solkat_demod_mirror_at(demod_, centre, before, hi + 1 - lo, solkat_source_length(source_));
    // The edge's side of the recording ends where it ends or where a member
    // may not be read: past that, as past a recording's end, zeros.
    const auto clip = [](int64_t s) { return static_cast<uint64_t>(std::max<int64_t>(s, 0)); };
    const uint64_t begin =
        before ? centre : solkat_source_lead_from(source_, centre + 1, std::min(span.blockFrom, clip(span.sourceLo)));
    const uint64_t stop =
        before ? solkat_source_read_to(source_, centre, std::max(span.blockTo, clip(span.sourceHi + 1))) : centre + 1;
    const uint8_t* words = nullptr;
    size_t got = 0;
    const uint64_t blockTo = std::min(span.blockTo, stop);
    for (uint64_t at = std::max(span.blockFrom, begin); at < blockTo; at += got) {
        solkat_source_seek(source_, at);
        if (!readWords(static_cast<size_t>(std::min<uint64_t>(blockTo - at, kDemodMaxBlock)), &words, got))
            return false;
        solkat_demod_mirror_block(demod_, word, words, got, at);
    }
    const auto first = static_cast<int64_t>(std::min<uint64_t>(begin, INT64_MAX / 4));
    const auto end = static_cast<int64_t>(std::min<uint64_t>(stop, INT64_MAX / 4));
    for (int64_t top = span.sourceHi; top >= span.sourceLo;) {
        int64_t at = std::max(span.sourceLo, top + 1 - static_cast<int64_t>(kMirrorBlock));
        size_t na = 0;
        if (top >= end || top < first) {
            // past either end of the recording: zeros
            at = top >= end ? std::max(at, end) : at;
            const auto zeros = static_cast<size_t>(top + 1 - at);
            na = solkat_demod_execute_mirrored(demod_, word, nullptr, zeros, 0, audio_.data());
        } else {
            at = std::max<int64_t>(at, first);
            // a member's end inside the block: its later part first
            for (;;) {
                solkat_source_seek(source_, static_cast<uint64_t>(at));
                if (!readWords(static_cast<size_t>(top + 1 - at), &words, got))
                    return false;
                if (at + static_cast<int64_t>(got) > top)
                    break;
                at += static_cast<int64_t>(got);
            }
            na = solkat_demod_execute_mirrored(demod_, word, words, got, static_cast<uint64_t>(at), audio_.data());
        }
        if (!levelAndDeliver(audio_.data(), solkat_demod_carrier_levels(demod_), na))
            return false;
        top = at - 1;
    }
    return true;
}

// The audio samples that stand for `samples` recording samples.
uint64_t PlaybackRun::framesOf(uint64_t samples) const
{
    return static_cast<uint64_t>(std::ceil(static_cast<double>(samples) / rate_ * audioRate_));
}

// Sets the run up to deliver the span from recording sample `first` to
// endSample_, whole: the chain reads on past its end until the span's last
// output sample is out of the AGC (up to the recording's end, then on mirror
// images of its last samples, then zeros), and nothing after that sample is
// delivered. A member after the span that may not be read is that end.
bool PlaybackRun::startSpan(uint64_t first)
{
    const auto agcSamples = static_cast<uint64_t>(std::ceil(static_cast<double>(solkat_agc_delay(agc_)) * rate_ / audioRate_));
    tailSamples_ = solkat_demod_reach(demod_) + agcSamples;
    solkat_source_set_span(source_, first, endSample_);
    edgeEnd_ = solkat_source_read_to(source_, endSample_, endSample_ + tailSamples_ + 1);
    readEnd_ = std::min(edgeEnd_, endSample_ + tailSamples_);
    mirroredEnd_ = readEnd_ < edgeEnd_ || edgeEnd_ < 2;
    zeros_ = 0;
    framesLeft_ = framesOf(endSample_ - std::min(first, endSample_));
    return startChain(first);
}

// Sets the chain up to play from recording sample `first` as if it had been
// running: it starts a lead-in before it, long enough for the filters, the
// demodulators and, when on, the AGC to settle, where the recording has the
// samples (a member it may not read, solkat_source_lead_from, counts as the
// recording's start), and where it has too few, on mirror images of the
// samples after. The lead-in's audio is dropped.
bool PlaybackRun::startChain(uint64_t first)
{
    const double ratio = audioRate_ / rate_;
    const uint64_t reach = solkat_demod_reach(demod_);
    const uint64_t behind = solkat_demod_reach_behind(demod_);
    const auto settle = static_cast<uint64_t>(std::ceil(kSettleSeconds * rate_)) + (reach - behind);
    // an AGC that is off needs no lead-in; turned on later, it goes on from its state
    takeAgcSettings();
    const double agcSeconds = agcParams_.on ? std::min(kMaxLeadSeconds, solkat_agc_settle_ms(agc_) / 1000.0) : 0.0;
    // AM's and SAM's cut under the audio band rings longer, and settles on
    // the recording's samples where it has them (mirror images hold a steady
    // signal for a short while only)
    const double ring = std::max(0.0, solkat_demod_ring_seconds(demod_) - kSettleSeconds);
    const uint64_t want = reach + settle + static_cast<uint64_t>(std::ceil((ring + agcSeconds) * rate_));
    const uint64_t from = solkat_source_lead_from(source_, first, first - std::min(first, want));
    const uint64_t length = solkat_source_length(source_);
    // Images stand only before the recording's start: what the chain reads
    // ahead of an output (AM's and SAM's carrier) is the recording's own.
    const uint64_t have = first - from, clean = behind + settle;
    const uint64_t images = have < clean && length > from + 1 ? std::min(clean - have, length - from - 1) : 0;
    const uint64_t mirrored = solkat_demod_mirror_needed(demod_, images, behind - std::min(behind, have));
    // output 0 is the first that reads only the chain's input
    const uint64_t lead = have + mirrored;
    const uint64_t back = lead >= reach + settle ? reach : behind;
    const auto before = lead > back ? static_cast<uint64_t>(std::floor(static_cast<double>(lead - back) * ratio)) : 0;
    solkat_demod_start(demod_, from, mirrored, first, before);
    solkat_agc_start(agc_);
    agcStartIn_ = std::min(before, static_cast<uint64_t>(std::floor(static_cast<double>(settle) * ratio)));
    agcStartDue_ = agcStartIn_ > 0;
    holding_ = !agcStartDue_ && solkat_agc_cut_ahead(agc_) > 0;
    held_.clear();
    heldLevels_.clear();
    skipFrames_ = before + solkat_agc_delay(agc_);
    if (mirrored > 0 && !mirror(from, from + 1, from + mirrored))
        return false;
    solkat_source_seek(source_, from);
    return true;
}

// Reads, demodulates and delivers up to n samples; false ends the run.
bool PlaybackRun::pump(size_t n)
{
    const uint8_t* words = nullptr;
    size_t got = 0;
    if (!readWords(n, &words, got))
        return false;
    const size_t na = solkat_demod_execute_words(demod_, solkat_source_word(source_), words, got, audio_.data());
    if (!toFile_) {
        size_t nc = 0;
        const std::complex<float>* c = solkat_demod_carrier_samples(demod_, &nc);
        tap_->append(c, nc);
        const double p = solkat_demod_channel_power(demod_);
        const double a = 1.0 - std::exp(-static_cast<double>(got) / rate_ / kSmeterSeconds);
        smeterPower_ = smeterPower_ < 0.0 ? p : smeterPower_ + a * (p - smeterPower_);
        shared_.smeterDbm.store(dbmFromPower(smeterPower_));
    }
    return levelAndDeliver(audio_.data(), solkat_demod_carrier_levels(demod_), na);
}

// Zeros in place of recording samples: the span's end past the recording's.
bool PlaybackRun::pumpSilence(size_t n)
{
    const size_t na = solkat_demod_execute_silence(demod_, n, audio_.data());
    return levelAndDeliver(audio_.data(), solkat_demod_carrier_levels(demod_), na);
}

// One step of the span's input, n samples at most: the recording up to
// readEnd_; past the recording's end, mirror images of its last samples (the
// AGC reads on as if the recording went on, not a fall to silence), then
// zeros, which weigh nothing in the span's audio but bring a channel
// filter's last block out of a fast convolution. False ends the run (the failure set); `more` false when the zeros
// have run past all the span's last output sample needs.
bool PlaybackRun::feed(size_t n, bool& more)
{
    more = true;
    const uint64_t pos = solkat_source_position(source_);
    if (pos < readEnd_)
        return pump(static_cast<size_t>(std::min<uint64_t>(n, readEnd_ - pos)));
    if (!mirroredEnd_) {
        mirroredEnd_ = true;
        const uint64_t last = edgeEnd_ - 1;
        // With the AGC off its gain reads nothing ahead: past what the
        // span's last output reads, the chain's input only pushes that
        // output through the AGC's delay, which zeros do as well.
        const uint64_t images = agcParams_.on ? tailSamples_ : solkat_demod_reach(demod_);
        const bool fed = mirror(last, last - std::min(last, images), last - 1);
        // the images read the last samples again: the source goes on from
        // where the span's reading ended, so zeros follow them, not those
        // samples once more
        solkat_source_seek(source_, readEnd_);
        return fed;
    }
    // that many zeros (and the channel filter's block, which a fast
    // convolution brings out late) give the last sample; the bound is for safety
    if (zeros_ > tailSamples_ + solkat_demod_latency(demod_) + kDemodMaxBlock) {
        more = false;
        return true;
    }
    // in short steps: the run ends as soon as the span's last output sample
    // is out, and most of a whole block of zeros would be demodulated for
    // nothing (at 96 kS/s as much as the second before it)
    n = std::min(n, kZeroStep);
    zeros_ += n;
    // past the recording's samples: what the AGC's cut settles on is all there
    return releaseHeld() && pumpSilence(n);
}

// The file output: as fast as the disk takes it, the whole span. The chain
// starts with a lead-in before the span (startChain), so its filters and
// the AGC have settled, and runs on past the span's end (startSpan, feed)
// until the span's last output sample is out of the AGC: sample k of the
// output stands for the span's start plus k, and consecutive spans join.
FileOutcome PlaybackRun::fileLoop()
{
    if (!startSpan(solkat_source_position(source_)))
        return failure_;
    for (;;) {
        if (stop_.load())
            return static_cast<FileOutcome>(stopOutcome_.load());
        if (framesLeft_ == 0)
            return FileOutcome::Complete;
        bool more = true;
        if (!feed(kDemodMaxBlock, more))
            return failure_;
        if (!more)
            return FileOutcome::Complete;
    }
}

// The clock: the second of the sample being heard, from the audio put into
// the ring since the start (or seek) less what still waits there, so the
// lead-in never shows and the clock never goes back. A seek's target,
// stored by seek() since the last look, is left for the next look, which
// sees the seek first.
void PlaybackRun::showClock()
{
    const uint64_t queued = std::min<uint64_t>(framesOut_, sound_->ring().readable());
    const double heard = static_cast<double>(framesOut_ - queued) / audioRate_;
    const auto second = static_cast<int64_t>((static_cast<double>(clockFrom_) + 1.0) / rate_ + heard);
    if (second == clockShown_)
        return;
    int64_t shown = clockShown_;
    if (shared_.positionSeconds.compare_exchange_strong(shown, second))
        clockShown_ = second;
    else
        clockShown_ = shown;
}

// The sound playback: the span (or from a seek on) in real time, the queue
// of the sound output kept short. Nothing is read while paused, not even a
// start's lead-in, so a run started paused touches no file until it plays.
// The span plays to its last sample, and the run ends once that is heard.
void PlaybackRun::soundLoop()
{
    const size_t block = std::clamp<size_t>(static_cast<size_t>(rate_ * kSoundBlockSeconds), 256, kDemodMaxBlock);
    AudioRing& ring = sound_->ring();
    uint64_t startAt = solkat_source_position(source_);
    bool started = false, failed = false;
    while (!stop_.load()) {
        const int64_t to = failed ? -1 : seekTo_.exchange(-1);
        if (to >= 0) {
            startAt = static_cast<uint64_t>(to);
            started = false;
            // a seek past the span's end plays on to the recording's end
            if (startAt >= endSample_)
                endSample_ = solkat_source_length(source_);
            ring.requestDiscard();
        }
        if (started)
            showClock();
        const bool paused = shared_.paused.load();
        waitsOnPause_.store(paused && !failed);
        if (paused)
            sound_->setProducerActive(false);
        if (!paused && !started && !failed) {
            started = true;
            sound_->noteSoundStart();
            clockFrom_ = startAt;
            framesOut_ = 0;
            if (!startSpan(startAt)) {
                failed = true;
                framesLeft_ = 0;
            }
        }
        if (framesLeft_ == 0 && started) {
            // out: the run ends once its last sample is heard (not while paused)
            sound_->setProducerActive(false);
            if (ring.readable() == 0 && !paused)
                break;
        }
        const double queued = static_cast<double>(ring.readable()) / audioRate_;
        if (paused || framesLeft_ == 0 || queued >= kSoundQueueSeconds) {
            std::this_thread::sleep_for(kIdle);
            continue;
        }
        bool more = true;
        if (!feed(block, more)) {
            failed = true;
            framesLeft_ = 0;
        } else if (!more) {
            framesLeft_ = 0;
        }
    }
    waitsOnPause_.store(false);
    sound_->setProducerActive(false);
}

void PlaybackRun::loop()
{
    if (toFile_)
        finish(fileLoop());
    else {
        soundLoop();
        finish(FileOutcome::Complete);
    }
}

}
