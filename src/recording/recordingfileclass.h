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

class FileChainClass;

class RecordingFileClass {
public:
    using Block = std::vector<uint8_t>;
    using FileRef = std::optional<std::filesystem::path>;  // nullopt: nil

    // Fields, in the order of the data model. A new object has every number 0,
    // every text empty, no stream, no chain and `silent` false.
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

    // Dispatcher.
    void OpenFile(const FileRef& f);

    // Reading interface.
    Block& ReadBytes(uint64_t n);
    Block& ReadBytesAtPosition(uint64_t n, uint64_t pos);
    bool AtEndofFile() const;
    void GoToSecond(int64_t s);
    uint64_t GetPositionInSeconds() const;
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
};
