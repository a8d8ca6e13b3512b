// kavlor-prefs: writes and shows the preferences file "Kavlor-Prefs" through
// the program's own reader and writer, at the places the program uses
// ($XDG_CONFIG_HOME/kavlor; the working folder's file first when reading).
//
//   kavlor-prefs --write [--new] [--recording-folder DIR] [--demod-folder DIR]
//                                                   first-start values, DIR as the recording folder and the
//                                                   folder demodulated WAVs are written to; with --new only
//                                                   when no file of that name is there (status 3 otherwise),
//                                                   never replacing one
//   kavlor-prefs --where                            the file the program reads at start; status 1 when
//                                                   there is none (also none to replace where it writes)
//   kavlor-prefs --show                             the stored values, one "name=value" per line: the main
//                                                   window's place and folders, its FFT-length row, the
//                                                   forced format, the values of its dB, PBT and default
//                                                   fields, mode and snapping pop-ups, volume, AGC and Play
//                                                   Next File controls, the Settings window's values (data
//                                                   offsets 0 to 12, bandwidth, CW tone, its two switches),
//                                                   the demod directories and the multi-file waterfall's
//                                                   five settings
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "prefs/appprefs.h"
#include "prefs/format/prefsencoder.h"
#include "recording/recordingsettings.h"

namespace {

constexpr int kAlreadyThere = 3;

void usage()
{
    std::cout << "usage: kavlor-prefs --write [--new] [--recording-folder DIR] [--demod-folder DIR]\n"
                 "       kavlor-prefs --where\n"
                 "       kavlor-prefs --show\n";
}

// Whether anything of that name is there: a file, a folder, a link to nothing.
bool somethingAt(const QString& path)
{
    struct stat st {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes `bytes` as `path` only when nothing has that name: the whole file
// goes under a temporary name first, then is linked in, which fails instead
// of replacing what appeared meanwhile. The temporary name is ours (mkstemp)
// and is removed either way.
int writeNew(const QString& path, const std::vector<uint8_t>& bytes)
{
    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary = target + ".new-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return 1;
    // The mode the program's own writer gives the file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, 0666 & ~mask) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    int status = 1;
    if (written && closed)
        status = ::link(temporary.constData(), target.constData()) == 0 ? 0 : errno == EEXIST ? kAlreadyThere : 1;
    ::unlink(temporary.constData());
    return status;
}

std::string folderText(const FolderRef& f)
{
    return f ? f->string() : std::string();
}

// Both folders are kept as given; the program checks them when it reads the file.
bool setFolder(FolderRef& folder, const char* path, const char* what)
{
    if (!path)
        return true;
    folder = std::filesystem::path(path);
    if (folder->is_absolute())
        return true;
    std::cerr << "kavlor-prefs: the " << what << " must be an absolute path\n";
    return false;
}

int write(const char* recordingFolder, const char* demodFolder, bool onlyNew)
{
    PrefsData d = PrefsData::firstStartDefaults();
    if (!setFolder(d.baseDirectory, recordingFolder, "recording folder") ||
        !setFolder(d.demodDirectory, demodFolder, "demod folder"))
        return 2;
    const PrefsStore store = AppPrefs::defaultStore();
    const QString file = store.fileToWrite();
    if (onlyNew) {
        const int status = file.isEmpty() ? 1 : writeNew(file, PrefsEncoder::encode(d));
        if (status == kAlreadyThere) {
            std::cerr << "kavlor-prefs: " << file.toStdString() << " is there already; left as it is\n";
            return status;
        }
        if (status != 0) {
            std::cerr << "kavlor-prefs: could not write " << file.toStdString() << "\n";
            return status;
        }
    } else if (!store.write(d)) {
        std::cerr << "kavlor-prefs: could not write " << file.toStdString() << "\n";
        return 1;
    }
    std::cout << file.toStdString() << "\n";
    return 0;
}

int where()
{
    // The working folder's file first, found without making the preferences
    // folder (which looking it up does when it is missing).
    if (const QString here = PrefsStore(QDir::currentPath(), QString()).fileToRead(); !here.isEmpty()) {
        std::cout << here.toStdString() << "\n";
        return 0;
    }
    const PrefsStore store = AppPrefs::defaultStore();
    QString file = store.fileToRead();
    if (file.isEmpty() && somethingAt(store.fileToWrite()))
        file = store.fileToWrite();
    if (file.isEmpty())
        return 1;
    std::cout << file.toStdString() << "\n";
    return 0;
}

int show()
{
    const PrefsStore store = AppPrefs::defaultStore();
    const PrefsReadResult r = store.read();
    if (!r.usable()) {
        std::cerr << "kavlor-prefs: no usable preferences file\n";
        return 1;
    }
    const PrefsData& d = r.data;
    std::cout << "file=" << store.fileToRead().toStdString() << "\n"
              << "recordingFolder=" << folderText(d.baseDirectory) << "\n"
              << "savedWidth=" << d.savedWidth << "\n"
              << "savedHeight=" << d.savedHeight << "\n"
              << "savedXPos=" << d.savedXPos << "\n"
              << "savedYPos=" << d.savedYPos << "\n"
              << "openFolders=" << d.openDirectories.size() << "\n"
              << "demodFolder=" << folderText(d.demodDirectory) << "\n"
              << "colorMode=" << d.colorMode << "\n"
              << "volume=" << d.volume << "\n"
              << "fftLengthIndex=" << d.fftLengthIndex << "\n"
              << "forcedFormat=" << d.fileType << "\n"
              << "volumeSlider=" << d.volumeSlider << "\n"
              << "minDb=" << d.minDb << "\n"
              << "maxDb=" << d.maxDb << "\n"
              << "modeIndex=" << d.modeIndex << "\n"
              << "pbtKHz=" << d.pbtKHz << "\n"
              << "playNextFile=" << d.playNextFile << "\n"
              << "agcOn=" << d.agcOn << "\n"
              << "agcHang=" << d.agcHang << "\n"
              << "agcDecay=" << d.agcDecay << "\n"
              << "agcThreshold=" << d.agcThreshold << "\n"
              << "agcSlope=" << d.agcSlope << "\n"
              << "agcManual=" << d.agcManual << "\n"
              << "nearestKHzIndex=" << d.nearestKHzIndex << "\n"
              << "defaultBandwidthKHz=" << d.defaultBandwidthKHz << "\n"
              << "defaultSeconds=" << d.defaultSeconds << "\n"
              << "updateWhileLoading=" << d.updateWhileLoading << "\n"
              << "cwToneHz=" << d.cwToneHz << "\n"
              << "fileStartTimeInList=" << d.fileStartTimeInList << "\n";
    for (int i = 0; i <= kOffsetSdrConnect; ++i)
        std::cout << "dataOffset" << i << "=" << d.dataOffsets[static_cast<size_t>(i)] << "\n";
    std::cout << "bandwidthPercent=" << d.bandwidthPercent << "\n"
              << "demodDirectories=" << d.saveDemodDirectories.size() << "\n";
    for (size_t i = 0; i < d.saveDemodDirectories.size(); ++i)
        std::cout << "demodDirectory" << i << "=" << d.saveDemodDirectories[i] << "\n";
    std::cout << "multifileWaterfallFftLengthIndex=" << d.multifileWaterfallFftLengthIndex << "\n"
              << "multifileWaterfallMinDb=" << d.multifileWaterfallMinDb << "\n"
              << "multifileWaterfallMaxDb=" << d.multifileWaterfallMaxDb << "\n"
              << "multifileWaterfallWidth=" << d.multifileWaterfallWidth << "\n"
              << "multifileWaterfallSecsPerLine=" << d.multifileWaterfallSecsPerLine << "\n";
    return 0;
}

}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--show") == 0)
        return show();
    if (argc == 2 && std::strcmp(argv[1], "--where") == 0)
        return where();
    const bool onlyNew = argc >= 3 && std::strcmp(argv[2], "--new") == 0;
    const int first = onlyNew ? 3 : 2;
    if (argc < 2 || std::strcmp(argv[1], "--write") != 0 || (argc - first) % 2 != 0) {
        usage();
        return 2;
    }
    const char* recordingFolder = nullptr;
    const char* demodFolder = nullptr;
    for (int i = first; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--recording-folder") == 0 && !recordingFolder)
            recordingFolder = argv[i + 1];
        else if (std::strcmp(argv[i], "--demod-folder") == 0 && !demodFolder)
            demodFolder = argv[i + 1];
        else {
            usage();
            return 2;
        }
    }
    return write(recordingFolder, demodFolder, onlyNew);
}
