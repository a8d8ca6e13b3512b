#pragma once
// One open recording: the file, a read-only stream on it, the header fields
// a reader filled, the last block read and the optional chain of further
// files. `OpenFile` recognises the format and calls the reader for it; each
// reader is a member defined in its own file under recording/readers/.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/binarystream.h"
#include "platform/values/platformdate.h"
#include "recording/riffchunkwalker.h"

class FileChainClass;
struct StartCheckMemo;

class RecordingFileClass {
public:
    // How the I and Q words are stored. 8-bit words are unsigned (128 is 0)
    // whatever this says; 32-bit words are IEEE float or signed integer.
    enum class SampleEncoding { SignedInteger, UnsignedByte, IeeeFloat };

    using Block = std::vector<uint8_t>;
    using FileRef = std::optional<std::filesystem::path>;  // nullopt: nil

    // Fields, in the order of the data model. A new object has every number 0,
    // every text empty, no stream, no chain, `silent` and `silentLog` false.
    std::unique_ptr<BinaryStream> ReadStream;
    uint64_t filelength = 0;
    uint64_t samples_per_sec = 0;    // complex samples per second
    uint64_t avg_bytes_per_sec = 0;  // bytes of sample data per second
    uint64_t bits_per_sample = 0;    // per I or Q value: 8, 16, 24, 32
    uint64_t data_len = 0;           // bytes of sample data
    uint64_t CenterFreq = 0;         // Hz
    uint64_t Bandwidth = 0;          // Hz
    uint64_t startTimestamp = 0;     // Unix seconds
    uint64_t endTimestsamp = 0;      // Unix seconds; the end time every reader that computes one sets
    uint64_t endTimestamp = 0;       // Unix seconds; second end field (SDR++ reader)
    uint64_t numberSeconds = 0;      // whole seconds; 0: no usable recording
    PlatformDate dt1;                // start
    PlatformDate dt2;                // end
    Block mb;                        // the block of the last ReadBytes / ReadBytesAtPosition
    uint64_t dataStartPositon = 0;   // byte position of the first sample
    FileRef file;
    std::shared_ptr<FileChainClass> chain;
    std::string formatName;
    FileRef theFile;
    bool silent = false;
    int64_t numIqChannels = 0;
    SampleEncoding sampleEncoding = SampleEncoding::SignedInteger;  // set by the reader
    // Why the last OpenFile gave no recording that can be shown ("it is a
    // named pipe", "its format is not recognised"), empty when a reader took
    // the file.
    std::string unreadableReason;
    // True when the last OpenFile showed a message box (never while silent):
    // "Can't Open File ...", "No RIFF Field", a reader's "Bad data chunk ID".
    // A caller that tells the user why a file gives no recording adds its own
    // box only when this is false, so each file gives one box.
    bool openMessageShown = false;
    // True: the open writes nothing to the system log (its "Open file of
    // type ..." trace, an unknown header's dump) either: a header read again
    // at a start. A load from the list logs what it opened.
    bool silentLog = false;
    // What the last start check found of this recording's file; null until
    // a start checked it.
    mutable std::shared_ptr<StartCheckMemo> startCheckMemo;

    // The recording settings an open reads a header with: the forced format
    // (RecordingSettings::prefsFileType) and the user's data offset for the
    // format it found, added to where that format's samples begin (0 for a
    // format that takes none).
    struct HeaderSettings {
        int64_t forcedFormat = 0;
        int64_t dataOffset = 0;
    };
    // What the last OpenFile read its header with.
    HeaderSettings headerSettings;
    // Set before OpenFile to read with these instead of the settings as they
    // are now: a file opened again is then read as its first open read it,
    // whatever the user changed in Settings since.
    std::optional<HeaderSettings> readHeaderWith;

    // True when the samples are IEEE floats: what libsolkat's
    // SetSampleEncoding is told before it reads this recording.
    bool floatSamples() const { return sampleEncoding == SampleEncoding::IeeeFloat; }

    // The encoding of samples a WAV fmt chunk describes: IEEE float under
    // format tag 3 (or an extensible chunk whose sub-format is 3), unsigned
    // bytes at 8 bits, signed integers otherwise.
    static SampleEncoding encodingFor(uint16_t formatTag, uint16_t subFormatTag, uint64_t bitsPerValue);

    // Bytes of the file the dispatcher reads to recognise a format; a
    // shorter file is no recording.
    static constexpr uint64_t kHeaderBlockBytes = 3000;

    // Dispatcher.
    void OpenFile(const FileRef& f);

    // Reading interface.
    Block& ReadBytes(uint64_t n);
    Block& ReadBytesAtPosition(uint64_t n, uint64_t pos);
    bool AtEndofFile() const;
    void GoToSecond(int64_t s);
    int64_t GetPositionInSeconds() const;  // signed: negative before the data start
    void PrintFileInfo();
    void DumpTestInfo(const Block& block);
    void SetTitleInfo(const std::string& text);
    void AdjustBandwidthIfNeeded();

    // Readers of header-identified formats.
    void OpenRfSpaceFile(const Block& block, int type);
    void OpenPerseusFile(const Block& block);
    void OpenEladFile(const Block& block, uint64_t auxiChunkLength, uint64_t eladChunkLength);
    void OpenStudio1File(const Block& block, uint64_t chunkLength);
    void OpenSdrRadioFile(const Block& block, uint64_t auxiChunkLength);
    void OpenStudio1Format2(const Block& block, uint64_t chunkLength);
    void OpenSdrRadio64File(const Block& block);
    void OpenWinRadio(const Block& block, const std::string& name);
    void OpenLinradFile(const Block& block, int64_t dataLength);

    // Readers of file-name-stamped formats.
    void OpenSdrSharpFile(const Block& block, const std::string& name);
    void OpenSdrSharpBasebandRecorderFile(const Block& block, const std::string& name, const FileRef& f);
    bool OpenKiwiSdrFileBrowser(const Block& block, const std::string& name);
    bool OpenKiwiSdrFileKiwiRecorder(const Block& block, const std::string& name);
    void OpenGqrxFile(const Block& block, const std::string& name);
    void OpenSdrppFile(const Block& block, const std::string& name);
    void OpenSDRconnectFile(const Block& block, const std::string& name, const FileRef& f);

private:
    // Shared by the readers (each defined in its own file).

    // Length of the open file in bytes; 0 without a stream.
    uint64_t fileLength() const;
    // `n` bytes at file offset `at`: from the header block when they lie in
    // it, otherwise from the file (the stream position is kept). Shorter, or
    // empty, where the file ends.
    Block bytesAt(const Block& block, uint64_t at, uint64_t n) const;
    // The user's data offset for the format at `offsetIndex` of the settings'
    // table (or readHeaderWith's), noted in headerSettings.
    int64_t userDataOffset(int offsetIndex);
    // Puts the stream at base + data offset `offsetIndex` (never below 0,
    // never wrapping) and stores that position in `dataStartPositon`.
    void seekDataStart(uint64_t base, int offsetIndex);
    // A header may claim more data than the file holds (a recording cut
    // short, a damaged header): `data_len` is held to the file's length and
    // `numberSeconds` to the seconds that begin inside the file after
    // `dataStartPositon`; the end time follows a reduced length.
    void limitToFile();
    // Sets `dt1`, `dt2`, `startTimestamp` and `endTimestsamp` from a start
    // in Unix seconds and a length in seconds.
    void setTimesFromStart(uint64_t startUnix, uint64_t seconds);
    // Sets `dt1`/`dt2` and both timestamps from the date-time record pair at
    // `at` (RFSpace, ELAD, Studio1 format 2); returns false when either
    // record is no calendar date or the stop lies before the start.
    bool setTimesFromDatePair(const Block& block, size_t at);

    // True when `bytes` hold "data" at `at`; otherwise "Bad data chunk ID"
    // is shown (unless silent) and false returned.
    bool dataChunkIdAt(const Block& bytes, uint64_t at);
    // The first "fmt " and "data" chunks of the open file, as the chunk
    // walker finds them (neither without a stream or in a non-RIFF file).
    struct WaveChunks {
        std::optional<WaveFormat> format;
        std::optional<RiffChunk> data;
        bool moreData = false;  // further "data" chunks follow the first
    };
    WaveChunks waveChunks() const;
    // Where the samples begin: the first byte of the first "data" chunk's
    // payload, or `fixedStart` in a file without one.
    static uint64_t firstSampleAt(const WaveChunks& chunks, uint64_t fixedStart);
    // Bytes of samples from `dataStart`: the data chunk's declared size, or
    // what the file holds from `dataStart` on when that size is 0 or all
    // ones (a recording never finalised), when there is no data chunk, or
    // when the samples go on in further data chunks.
    uint64_t sampleBytes(const WaveChunks& chunks, uint64_t dataStart) const;
    // Bytes the file holds from `dataStart` to its end.
    uint64_t bytesHeldFrom(uint64_t dataStart) const;
    // A data size read from the header, or what the file holds from
    // `dataStart` on when the recording left that size unfinalised.
    uint64_t declaredOrHeld(uint64_t declared, uint64_t dataStart) const;
    // `sampleEncoding` from the fmt chunk's tag and `bits_per_sample`; a
    // file without a fmt chunk holds integers.
    void setEncodingFromFormat(const std::optional<WaveFormat>& format);
    // The fmt chunk's fields at their fixed offsets: `filelength` (U32 at 4),
    // `samples_per_sec` (24), `avg_bytes_per_sec` (28), `bits_per_sample` (U16 at 34).
    void readWaveHeaderFields(const Block& block);
    // ELAD and SDRuno: dates from the record pair at `at`, the byte rate
    // recomputed from the word size (rate x 2 x bits / 8)
    // and the length from the two dates, or from the data when they are
    // unusable.
    void setLengthFromDatePair(const Block& block, size_t at);

    // The dispatcher's steps after the header block was read.
    void runCascade(const Block& header, const std::string& name);
    void dumpUnknownHeader(const Block& header) const;
};
