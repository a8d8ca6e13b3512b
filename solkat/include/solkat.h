#pragma once
/* libsolkat: the program's signal-processing library. Every entry is a plain
 * C function that the program binds by name at run time (src/dsp/).
 *
 * Integers are signed 64-bit unless marked 32; flags are 1 or 0; paths are
 * NUL-terminated native paths, valid during the call only (the library copies
 * them); blocks belong to the caller and are only touched during the call,
 * except the waterfall bitmap, kept until the next SetWaterfallBitmap. No
 * handle is passed: one waterfall, one FFT worker, one sound playback and one
 * file output at a time. Every entry may be called from the GUI thread while
 * the library's own threads run; the library locks inside. */
#include <stdint.h>

#define SOLKAT_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

SOLKAT_API const char* solkat_version(void);

/* library threads */
SOLKAT_API void CreateOstrelBackgroundThread(void); /* playback/file-output thread */
SOLKAT_API void QuitOstrelThread(void);
SOLKAT_API void CreateOstrelFftBackgroundThread(void); /* FFT worker, once per feeder run */
SOLKAT_API void QuitOstrelFftThread(void);

/* waterfall
 * Levels are dBm: dBFS (a full-scale complex tone reads 0 dBFS on its bin)
 * - 10, never below -200 (silence). Pixels are 32-bit words 0xffRRGGBB in
 * machine order, as a QImage::Format_RGB32 view shows them. */
/* Registers the bitmap rows are painted into; the address is kept until the
 * next call. row0 NULL registers none (later rows, replots and copies then do
 * nothing): call it so before the bitmap is released. Rows queued for an
 * earlier bitmap are not painted into this one. Columns span the central
 * bandwidthHz (<= 0 or above the rate: the whole rate), column 0 lowest; each
 * shows the strongest bin it covers. minDb/maxDb: colour range. */
SOLKAT_API void SetWaterfallBitmap(void* row0, int64_t rowBytes, int64_t pixelBytes, int64_t width, int64_t height,
                                   int64_t bandwidthHz, double minDb, double maxDb);
/* Display FFT set-up. Returns 1, or 0 for an unusable length (usable:
 * 1 ... 4,194,304). */
SOLKAT_API int32_t set_up_display_fft(int32_t fftLength, int32_t sampleRate);
/* Blocks queued and not yet painted (the argument is not used). */
SOLKAT_API int64_t GetNumBufsWaitingProcessing(int64_t zero);
/* Queues one block of fftLength complex samples (I then Q, each of
 * bitsPerSample bits: 8 unsigned, 16/24 signed LE, 32 as SetSampleEncoding
 * says) for bitmap row `row`; copied before return. Other widths, rows
 * outside the bitmap and lengths outside 1 ... 4,194,304 are dropped. Waits
 * only when the caller ignores the 1 GiB queue rule. */
SOLKAT_API void ProcessWaterfallData(int32_t fftLength, const void* block, int32_t row, uint32_t bitsPerSample);
/* 1 = one completion report (consumed by this read), else 0. Each
 * QuitOstrelFftThread yields exactly one, after every block queued before it
 * is painted, also when nothing was queued. */
SOLKAT_API int64_t GetFftBackgroundTaskDone(void);
/* 1 or more: colour ramp; below 1: grey ramp. Applies to rows painted later;
 * ReplotWaterfallFromData recolours the rest. */
SOLKAT_API void set_color_mode(int64_t colour);
/* Recolours every computed row with minDb (weakest) ... maxDb (strongest),
 * before returning. Clamped; min == max is a step at min; min > max inverts. */
SOLKAT_API void ReplotWaterfallFromData(double minDb, double maxDb);
/* Copies rows x valuesPerRow levels (row-major; cells of rows never computed
 * or beyond the bitmap read -999) and the histogram: counts512[k] = copied
 * levels in [k - 256, k - 255) dB, the end bins taking everything beyond,
 * -999 cells not counted. Returns the sum of the counts. No bitmap: nothing,
 * 0. */
SOLKAT_API int64_t CopyWaterfallDbBuffer(float* dbValues, uint32_t* counts512, int64_t valuesPerRow, int64_t rows);

/* sound output */
SOLKAT_API int64_t BuildSoundDeviceList(void);
SOLKAT_API int64_t GetSoundDeviceInfo(int64_t index, void* info1024, char* name1024);
SOLKAT_API int64_t StartSoundOutput(int64_t outputRow, double volume01);
SOLKAT_API int64_t StopSoundOutput(void);
SOLKAT_API int64_t setSoundOutputVolume(double volume01);

/* AGC: on, hang, threshold [dBm], manual gain [dB], slope [dB per 100 dB],
 * decay [ms]. AM and SAM take the gain from the carrier's level, so pauses
 * of the modulation keep it, or from the audio's peak where that is higher
 * (an overmodulated carrier; a burst of static too short to be a new
 * carrier is blanked, so the gain does not duck for it); the other modes
 * from the audio's peak. In
 * every mode the gain falls at once and rises, after the hang, no more than
 * 60 dB in the decay time: when a carrier fades or goes, the gain rises
 * toward what is left (its weaker carrier, or the noise) no faster. NFM and
 * WFM play their full deviation (5 kHz, 75 kHz) 28 dB below full scale
 * before the manual gain; the AGC, when on, judges and sets their level as
 * if they came at full scale. */
SOLKAT_API int64_t SetAgcParameters(int32_t agcOn, int32_t hangOn, int64_t thresholdDb, int64_t manualDb,
                                    int64_t slopeDb, int64_t decayMs);

/* playback and file output; outPath "" plays on the sound output
 *
 * A file output (outPath not "") is a mono 16-bit WAV at 48,000 samples per
 * second. It is written to a hidden temporary file in outPath's folder and
 * renamed over outPath only when complete: outPath never holds half a file,
 * and an output that ends any other way removes its temporary and leaves
 * whatever was at outPath as it was. The temporary is ".<name>.<tag>.part"
 * (<tag>: six letters and digits; a name too long for that is cut and marked
 * with its hash), and its writer holds an open-file-description lock on it
 * until it is renamed or removed. Each start first removes the leftovers of
 * outputs to the same outPath, as a kill leaves them: files of exactly that
 * pattern that are regular files of the same user with a WAV header and no
 * writer holding the lock. No other file is touched. Only outPath itself
 * must fit the system's limits (PATH_MAX, NAME_MAX); beyond them the start
 * fails with outcome 4 and "File name too long". One file output at a time:
 * starting one ends the one being written (outcome 2). The sound playback is
 * a run of its own; neither cuts the other.
 *
 * SetPlaybackChainFile places each member at its exact length from the
 * block (times sampleRate, in whole samples), not at its file's size now: a
 * member that grew since the chain was built is read as built, and one that
 * cannot be opened keeps its place, so no later member moves. A run that
 * reaches samples a member no longer holds ends there, as a cut recording
 * does (GetPlaybackReadFailure).
 *
 * When the program handed the library its members' files beside the block
 * (SetChainFileIdentities, below), each lead-in (below: a start's, a
 * seek's) looks at the files of the members before the span's own as it
 * begins and starts after the nearest one that is no longer the file the
 * chain was built from: another file renamed over it, or one rewritten, cut
 * or grown since. One status call each tells a file untouched since; where
 * the status changed but not the content (a chmod, a new hard link, a touch,
 * a file system such as FAT or exFAT that numbers a file anew when it is
 * read again), the size and a fingerprint of the content (a few small
 * regions, 36 kB read whatever the file's size) tell it is the same
 * file, and it is read. No lead-in reads a byte of a member that is another
 * file now, not even within a file output's reach, where the filters then
 * start as at the recording's start. The span's own members are read only
 * while they are still the files the chain was built from (one that grew
 * since, a recording still being written, is read as built, and one cut in
 * place, under the same device and inode, as far as it holds the samples;
 * either only while the fingerprint's sample regions inside both lengths
 * hold the bytes they held, the header's size fields aside): every read of
 * a member's samples judges its file on the descriptor it reads (one
 * status call while the file keeps its status, its size and fingerprint
 * again where that moved) before the read and again after it, a block read
 * while the status moved judged before it is played or written, and every
 * start and seek opens it afresh, so a member that is another file now,
 * also one written over while the run reads it, ends the run where its
 * samples begin, at the read the write moved the file under or the next,
 * as a removed member does (GetPlaybackReadFailure; a file output ends
 * with outcome 3, its text naming the member and saying it "changed since
 * the chain was built"). A read that comes up short on a member still
 * under its name (a copy over a file, as cp makes, cuts it to nothing
 * first) waits for the file to settle, up to 0.5 s for a file output and,
 * for the sound playback, as long as the sound it has queued lasts less
 * 0.05 s (about 0.1 s; the sound never runs dry), then judges it: its own
 * bytes back, the run reads on; another recording's, it ends as changed;
 * still short, as cut short. Seen: another recording put in its place or
 * copied over it in place, whether of the same size (also one that keeps
 * its first bytes), shorter or longer; a shorter file under another inode.
 * Not seen: a write that keeps the file's size within one tick of the file
 * system's status-change time after a look (the status then reads as it
 * was), and a file made so that its samples differ from the member's only
 * between the fingerprint's regions, whatever its size: such a file is
 * read whole. GetChangedChainFile asks the same before a start. A
 * block whose files were not handed over (a hand-made one) is read as
 * below, its members as they are.
 *
 * A run (a start, a seek of the sound playback) begins as if the
 * demodulator had been running: before its first sample it reads a lead-in,
 * long enough for the filters, the demodulators (DC removal, carrier loop)
 * and, when the AGC is on, the AGC to settle (the filters' reach and 0.05 s,
 * for AM and SAM 0.24 s where the recording has the samples, which their
 * cut below 24 Hz takes to ring out; with the AGC on also its decay time,
 * plus its hang when hang is on, of which at most 6 s is read), and drops
 * its audio. In all at most 6.24 s beyond the filters' reach (itself at
 * most some 0.13 s; for AM and SAM once more their carrier's reading
 * ahead, 55 ms), so under 6.5 s. With the AGC off no lead-in is read
 * for it; turned on during a run it goes on from its state. At the
 * recording's start, which has nothing before it, the filters start on
 * mirror images of its first samples, turned so that every steady signal
 * (a carrier in the range, a strong station outside it) runs on back
 * through the start with its own frequency, level and phase: nothing that
 * is not in the range sounds there. The AGC takes the level of its first
 * 10 ms at once.
 *
 * A run delivers the whole span: it reads up to
 * SOLKAT_FILE_OUTPUT_REACH_SECONDS after the span's last sample, where the
 * recording (or chain) has samples, so that its last output sample is
 * whole, and past the recording's end goes on with mirror images of its
 * last samples, turned in the same way, so the AGC reads no fall of the
 * level there and nothing steps; nothing after the span's last sample is
 * delivered. Its filters read at most some 0.13 s either side, the AGC
 * 11 ms more after, for every mode, range width, passband tuning and
 * sample rate. Around the span (the lead-in before it, the samples after
 * it) a run reads only members that opened at its start holding those
 * samples and that are still the files the chain was built from (as far as
 * the block tells): the first member that is not is the recording's start
 * or end for it, with the mirror images there, and the output is what a
 * recording that really starts or ends there gives. Only the members
 * holding samples of the span itself are read whatever (as far as their
 * files as built are known, while they are still those files, above). The sound playback ends once the span's last
 * sample has been heard; a seek past the span's end plays on to the
 * recording's end.
 *
 * A sound playback started while paused (SetPlaybackPause), or moved while
 * paused, reads nothing, not even its lead-in, until the pause is lifted. */
#define SOLKAT_FILE_OUTPUT_REACH_SECONDS 0.25
SOLKAT_API int64_t SetPlaybackFile(const char* inPath, const char* outPath, int64_t bitsPerSample, int64_t dataStart,
                                   int64_t startSecond, int64_t endSecond, double lowKHz, double highKHz,
                                   double pbtKHz, double centreHz, double sampleRate, int64_t mode);
SOLKAT_API int64_t SetPlaybackChainFile(const void* chainBlock /* 1,000,000 bytes */, const char* outPath,
                                        int64_t bitsPerSample, int64_t dataStart, int64_t startSecond,
                                        int64_t endSecond, double lowKHz, double highKHz, double pbtKHz,
                                        double centreHz, double sampleRate, int64_t mode);
/* The files of a chain's members as the program read them when it built the
 * chain, handed over beside its descriptor block when the block is written
 * (the block holds nothing of them). chainBlock: the block, as later given
 * to SetPlaybackChainFile (1,000,000 bytes, read during the call only).
 * files48: count records of 48 bytes (caller's, read during the call only),
 * record i for the block's record i, little-endian:
 *   +0  uint64  1: the rest holds the identity; anything else: not known
 *   +8  uint64  device, +16 uint64 inode, +24 uint64 size [bytes]
 *   +32 int64   modification time, +40 int64 status-change time
 *               [ns since the Unix epoch], as a status call gave them on
 *               the descriptor the member's header was read through
 * Each member's file is opened (never waiting: only a regular file is read)
 * and fingerprinted now, over the size given, while it is still that file
 * (the same device and inode) and at least that long, several at once on
 * threads of the call's own that end with it: a recording still being
 * written, whose size and times moved since, is taken as it was read, as a
 * member that grew. A member that is another file now, shorter, or cannot
 * be read, counts as another file from then on unless its status is
 * exactly that one. What is handed over is kept for
 * this block at this address while the records the block holds stay as they
 * are: a new block at the address of a released one, or a block rewritten
 * there, is another chain and finds none of it. The 16 chains handed over or
 * played last are kept; a call for the same address replaces what was kept
 * for it. Returns the members whose content was fingerprinted (0 when the
 * arguments are unusable). */
SOLKAT_API int64_t SetChainFileIdentities(const void* chainBlock, const void* files48, int64_t count);
/* Before a start: the first of the block's records firstRecord to
 * endRecord - 1 whose member's file, handed over beside the block
 * (SetChainFileIdentities), is no longer the file the chain was built from,
 * judged as a run's read judges it (above: one status call each while a
 * file keeps its status, else its size and fingerprint; one that grew
 * still is, and so is one cut in place, while the regions inside both
 * lengths hold their bytes as built; one that is missing or cannot be
 * opened is not). Returns that record's index, or -1 when every such member is
 * still its file, or when nothing was handed over for the block (as it is
 * now: see SetChainFileIdentities). chainBlock: 1,000,000 bytes, read
 * during the call only. */
SOLKAT_API int64_t GetChangedChainFile(const void* chainBlock, int64_t firstRecord, int64_t endRecord);
SOLKAT_API void StopPlaybackFile(void);
SOLKAT_API int64_t SetPlaybackPause(int64_t paused);
SOLKAT_API int64_t SetPlaybackTimeIntoFile(int64_t second);
SOLKAT_API int64_t GetPlaybackOK(void);
/* Why the sound playback ended, once GetPlaybackOK is 0: when a recording
 * file (a chain's member, or the one recording) could not be read where the
 * run needed its samples, because it was removed, cut short or gave a read
 * error since the run started, or (a chain's member) is no longer the file
 * the chain was built from (the run then stops at once instead of playing
 * on), returns the length in bytes of that file's path, > 0. 0 otherwise
 * (ended at its span's end, stopped, still going, none started). The path
 * is copied into path (bytes long, caller's, may be NULL), cut to bytes - 1
 * and NUL-terminated ("" with 0), as snprintf does: a result >= bytes means
 * a larger block gets the whole path. The path is kept, and returned by
 * every call, until the next sound playback start or StopPlaybackFile:
 * reading it does not consume it, so the caller tells it once. */
SOLKAT_API int64_t GetPlaybackReadFailure(char* path, int64_t bytes);
/* File output status. Returns the bytes still to be written (> 0 while it
 * runs; <= 0 once it has ended, also when none was started) and fills
 * status8 (8 bytes, caller's, may be NULL):
 *   bytes 0-3: uint32 LE, bytes of the whole file (header included;
 *              0xFFFFFFFF when larger);
 *   bytes 4-7: uint32 LE, how the output ended, read once the result is <= 0:
 *     0 complete, the file bears its final name (also: none started)
 *     1 stopped (StopFileOutput or QuitOstrelThread)
 *     2 replaced by a newer file output
 *     3 the recording could not be opened or read, or was cut short, or a
 *       chain's member is no longer the file the chain was built from
 *     4 the output file could not be created (folder missing or read-only,
 *       final name not replaceable)
 *     5 writing failed (an I/O error)
 *     6 no space: disk full, quota or file-size limit
 *     7 append refused: the existing file is not mono 16-bit at 48,000/s
 *     8 settings unusable (sample rate, bits per sample, band or mode)
 *   With every non-zero outcome the final name is left as it was, and the
 *   log text says why, naming the file. */
SOLKAT_API int64_t GetOstrelFileOutputStatus(void* status8);
/* Why the last file output that ended failed (outcomes 3 to 8): the reason
 * alone, the system's text where there is one ("File name too long"), else
 * the outcome's; the caller knows the path it asked for. Copied into text
 * (bytes long, caller's, may be NULL), cut to bytes - 1 and NUL-terminated;
 * returns the whole text's length, so a result >= bytes means a larger block
 * gets all of it. "" (0) while an output is being written, after a complete,
 * stopped or replaced one, and before any. */
SOLKAT_API int64_t GetFileOutputFailureText(char* text, int64_t bytes);
/* Ends the file output being written with outcome 1 (its temporary removed,
 * the final name left as it was) and returns once its thread has stopped.
 * Nothing when none is being written; the sound playback goes on. */
SOLKAT_API void StopFileOutput(void);
/* append 1: the next file output started adds its span to the samples of
 * the existing file at its outPath, through a temporary copy (a failure keeps
 * the old content); when that file is not mono 16-bit at 48,000/s the start
 * fails with outcome 7 and nothing is touched; when there is no file, one is
 * made. 0: the next output replaces the file (the default). Read and cleared
 * by the next file-output start. Returns 1. */
SOLKAT_API int64_t SetFileOutputAppend(int64_t append);

/* readouts */
/* The sound playback's position in whole seconds from the recording's
 * start: the second of the sample being heard (not of what is read ahead,
 * such as a lead-in), from the span's start on and never going back during
 * a run; a seek shows its target at once. */
SOLKAT_API int64_t GetPlaybackSeconds(void);
SOLKAT_API double GetPlaybackCarrierFreq(void);
SOLKAT_API double GetPlaybackSmeterAverage(void);
SOLKAT_API void GetPlaybackCarrierSpectrumBuf(int64_t bins, double* levels, double* freqTerm1Hz, double* freqTerm2Hz,
                                              double* spanHz);

/* Encoding of 32-bit samples of the recording about to be loaded or played:
 * 1 IEEE float, 0 signed integer (8, 16 and 24-bit samples need no hint). */
SOLKAT_API void SetSampleEncoding(int64_t floatSamples);

/* log: pending log text, drained by each call; at most 1,100,000 bytes */
SOLKAT_API int64_t get_syslog_text(char* block);

#ifdef __cplusplus
}
#endif
