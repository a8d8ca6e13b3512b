#pragma once
// The main window's own values, beside its controls. Every value starts as
// zero, false, empty or none, except the waterfall's first painted line,
// which Open sets to -1, and the current recording, which Open makes.
// All of them live on the GUI thread only.
#include "mainwindow/folderitem.h"
#include "mainwindow/itemclass.h"
#include "platform/values/zeroedfloats.h"
#include "platform/values/zeroedfloatsahead.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class RecordingFileClass;
class FileChainClass;
class ProcessRecordingFileWaterfallThread;

// One sound device as libsolkat reports it.
struct SoundDeviceClass {
    // Fields of libsolkat's device info block (unsigned 32-bit words at the
    // offsets given), in declared order; only the channel counts and the name
    // are used, the rest is kept as reported.
    int64_t id = 0;                 // offset 0
    int64_t inputID = 0;            // offset 12
    int64_t outputID = 0;           // offset 16
    int64_t numInputChannels = 0;   // offset 4; above 0: an input device
    int64_t numOutputChannels = 0;  // offset 8; above 0: a row of the output pop-up
    QString name;
    int64_t variableGain = 0;       // offset 20
};

struct MainWindowData {
    // Current recording and waterfall load.
    std::shared_ptr<RecordingFileClass> currentRecordingFile;
    // The chain the sound run last started reads (null for a single
    // recording), as it started: a read failure that ends the run is told
    // from it, whatever was loaded, or done to the current recording, since.
    std::shared_ptr<const FileChainClass> playingChain;
    // 2048 x one row per second (QImage::Format_RGB32), written by libsolkat
    // through the address it was given: const, so no copy ever detaches it.
    std::shared_ptr<const QImage> waterfallPicture;
    int64_t fftSize = 0;
    std::shared_ptr<ProcessRecordingFileWaterfallThread> recordingProcessWaterfallThread;
    bool waterFallTaskIsDone = false;
    int64_t waterfallPaintFirstLine = 0;
    int64_t waterfallPaintLastLine = 0;
    int64_t colorMode = 0;
    ZeroedFloats dbBuffer;  // numberSeconds rows of 2048 levels [dB]
    // The next load's dB copy, made ready while the load runs.
    ZeroedFloatsAhead dbBufferAhead;
    std::vector<uint32_t> dbCounts;
    int64_t autoSetMaxDb = 0;
    int64_t autoSetMinDb = 0;
    std::vector<double> carrierSpectrumMB;

    // Recording folder and list; the folders, the open folders, the demod
    // folder and the colour mode are kept in the preferences file.
    FolderItem baseDirectory;
    std::vector<FolderItem> directoriesToOpen;
    std::vector<FolderItem> openDirectories;
    std::vector<ItemRef> items;
    bool dontLoadFile = false;
    int64_t lastPlayedRowNum = 0;

    // UI lock: while set, a list selection loads nothing.
    bool preventUiStuff = false;

    // Sound devices and playback.
    std::vector<SoundDeviceClass> soundDevices;
    std::vector<int64_t> soundInputDeviceIDs;
    std::vector<int64_t> soundOutputDeviceIDs;
    int64_t currentPlaybackSeconds = 0;
    FolderItem demodDirectory;
    QString lastTimestampedFilePath;

    // Selection on the waterfall.
    int64_t mouseStartX = 0, mouseStartY = 0;
    int64_t mouseEndX = 0, mouseEndY = 0;
    double mouseStartFreq = 0, mouseEndFreq = 0;
    int64_t mouseStartTime = 0, mouseEndTime = 0;
    // The drag guard: waterfall drags are ignored until this moment of
    // monotonicSeconds() (platform/sys/monotonicclock.h).
    double swallowMouseDragsTimestamp = 0;
    // Quarter seconds the Control wheel has gathered toward the next whole
    // start second.
    double startSecondWheelCarry = 0;
    // The recording whose dB values dbBuffer holds; whoever fills dbBuffer
    // sets it, so the hover and the signal finder never read one recording's
    // values with another's geometry.
    std::weak_ptr<RecordingFileClass> dbBufferRecording;

    // Window geometry: Moved and Resized store nothing until Open placed the window.
    bool didSetOurPositionFromSaved = false;
};
