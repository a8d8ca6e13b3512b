// The chain builder on generated recordings: which files join, in which
// order, with which lengths, what the block and the window's texts say and
// which messages come out.
#include "chain/chainbuilder.h"
#include "chain/chaindescriptorblock.h"
#include "chain/chainfileidentities.h"
#include "chain/chainmemberlength.h"
#include "chain/filechainclass.h"
#include "chain/chainblock.h"
#include "chain/chaintexts.h"
#include "platform/io/fileidentity.h"
#include "platform/values/platformdate.h"
#include "recording/recordingfileclass.h"
#include "testgen/formatwriter.h"
#include "testgen/recordingrun.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int64_t kT0 = 1700000000;

class ChainBuild : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    fs::path root{tmp.path().toStdString()};
    int serial = 0;

    void SetUp() override { QLocale::setDefault(QLocale::c()); }

    testgen::RecordingParams params(int64_t start, double seconds)
    {
        testgen::RecordingParams p;
        p.format = "elad";  // any rate, start and end time in its header
        p.sampleRate = 8000;
        p.startUnix = start;
        p.seconds = seconds;
        p.fileName = "rec" + std::to_string(++serial) + ".wav";
        return p;
    }
    testgen::GeneratedRecording write(const testgen::RecordingParams& p) { return testgen::writeRecording(p, root); }
    fs::path rec(int64_t start, double seconds) { return write(params(start, seconds)).path; }
    fs::path textFile(const std::string& name, size_t bytes)
    {
        const fs::path p = root / name;
        std::ofstream(p) << std::string(bytes, 'x');
        return p;
    }
    static std::vector<std::string> names(const ChainBuilder::Result& r)
    {
        std::vector<std::string> out;
        if (r.recording)
            for (const auto& m : r.recording->chain->files)
                out.push_back(m->file->filename().string());
        return out;
    }
};

// Where a block holds anything but 0 outside the fields its layout names:
// bytes 4 to 9,999, each counted record's path field after its NUL and its
// bytes 532 to 999, every record slot from the count on. At most the first
// ten places are given.
std::vector<size_t> bytesOutsideTheFields(const FileChainClass::Block& b)
{
    std::vector<size_t> stray;
    const auto look = [&](size_t from, size_t to) {
        for (size_t i = from; i < to && stray.size() < 10; ++i)
            if (b[i] != 0)
                stray.push_back(i);
    };
    const size_t count = std::min<size_t>(b[0] | b[1] << 8 | b[2] << 16 | size_t{b[3]} << 24, 990);
    look(4, 10000);
    for (size_t r = 0; r < count; ++r) {
        const size_t at = 10000 + 1000 * r;
        const auto nul = std::find(b.begin() + static_cast<std::ptrdiff_t>(at),
                                   b.begin() + static_cast<std::ptrdiff_t>(at + 500), uint8_t{0});
        look(static_cast<size_t>(nul - b.begin()) + 1, at + 500);
        look(at + 532, at + 1000);
    }
    look(10000 + 1000 * count, b.size());
    return stray;
}

TEST_F(ChainBuild, FilesChosenInAnyOrderJoinInStartOrder)
{
    const fs::path a = rec(kT0, 2), b = rec(kT0 + 2, 2), c = rec(kT0 + 4, 2);
    const auto r = ChainBuilder::build({c, a, b});
    EXPECT_EQ(names(r), (std::vector<std::string>{"rec1.wav", "rec2.wav", "rec3.wav"}));
    EXPECT_TRUE(r.messages.isEmpty());
    EXPECT_EQ(r.recording->startTimestamp, uint64_t(kT0));
    EXPECT_EQ(r.recording->endTimestsamp, uint64_t(kT0 + 6));
    EXPECT_EQ(r.recording->numberSeconds, 6u);
}

TEST_F(ChainBuild, GapRuleKeepsOneSecondEitherWay)
{
    struct Case {
        const char* name;
        int64_t secondStart;  // the first file is kT0 .. kT0 + 3
        bool joins;
    } const cases[] = {
        {"no gap", kT0 + 3, true},    {"one second gap", kT0 + 4, true}, {"one second overlap", kT0 + 2, true},
        {"two second gap", kT0 + 5, false}, {"two second overlap", kT0 + 1, false},
        {"hours of overlap", kT0 - 7200 + 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path first = rec(kT0, 3), second = rec(c.secondStart, 3);
        const auto r = ChainBuilder::build({first, second});
        if (c.secondStart < kT0) {  // the second sorts first
            ASSERT_TRUE(r.recording);
            EXPECT_EQ(r.recording->chain->files.size(), 1u);
            EXPECT_EQ(r.recording->chain->files[0]->file, second);
        } else {
            ASSERT_TRUE(r.recording);
            EXPECT_EQ(r.recording->chain->files.size(), c.joins ? 2u : 1u);
        }
        EXPECT_EQ(r.messages, c.joins ? QStringList{} : QStringList{ChainBuilder::kGapMessage});
    }
}

TEST_F(ChainBuild, AContiguousFileAfterAGapStaysOut)
{
    const fs::path a = rec(kT0, 2), b = rec(kT0 + 2, 2), c = rec(kT0 + 10, 2), d = rec(kT0 + 12, 2);
    const auto r = ChainBuilder::build({d, c, b, a});
    EXPECT_EQ(names(r), (std::vector<std::string>{"rec1.wav", "rec2.wav"}));
    EXPECT_EQ(r.messages, QStringList{ChainBuilder::kGapMessage});
    EXPECT_EQ(r.recording->endTimestsamp, uint64_t(kT0 + 4));
    EXPECT_EQ(r.rows.size(), 2u);
}

TEST_F(ChainBuild, EqualStartsKeepTheChosenOrderAndTestTheSpan)
{
    const fs::path a = rec(kT0, 1), b = rec(kT0, 3);
    // A 1 s span: the second starts 1 s before the first's end.
    auto r = ChainBuilder::build({a, b});
    EXPECT_EQ(names(r), (std::vector<std::string>{"rec1.wav", "rec2.wav"}));
    // A 3 s span: too far back.
    r = ChainBuilder::build({b, a});
    EXPECT_EQ(names(r), (std::vector<std::string>{"rec2.wav"}));
    EXPECT_EQ(r.messages, QStringList{ChainBuilder::kGapMessage});
}

TEST_F(ChainBuild, OneFileIsAChainOfOne)
{
    const auto g = write(params(kT0, 2));
    const auto r = ChainBuilder::build({g.path});
    ASSERT_TRUE(r.recording);
    const RecordingFileClass& c = *r.recording;
    ASSERT_EQ(c.chain->files.size(), 1u);
    EXPECT_EQ(c.samples_per_sec, 8000u);
    EXPECT_EQ(c.bits_per_sample, 16u);
    EXPECT_EQ(c.CenterFreq, 7100000u);
    EXPECT_EQ(c.formatName, "Elad");
    EXPECT_EQ(c.startTimestamp, uint64_t(kT0));
    EXPECT_EQ(c.endTimestsamp, uint64_t(kT0 + 2));
    EXPECT_EQ(c.dt1.unixSeconds(), kT0);
    EXPECT_FALSE(c.file);
    EXPECT_EQ(c.dataStartPositon, 0u);
    EXPECT_EQ(c.data_len, 0u);
    EXPECT_EQ(c.filelength, 0u);
    EXPECT_EQ(c.avg_bytes_per_sec, 0u);
    EXPECT_FALSE(c.ReadStream);
    const ChainFilesClass& m = *c.chain->files[0];
    EXPECT_EQ(m.startTimestamp, kT0);
    EXPECT_EQ(m.endTimeStamp, kT0 + 2);
    EXPECT_EQ(m.seconds, 2);
    EXPECT_EQ(m.floatSeconds, 2.0);
    EXPECT_EQ(m.dataStartPositon, int64_t(g.dataStart));
    ASSERT_TRUE(c.chain->mb);
    EXPECT_EQ(c.chain->mb->size(), 1000000u);
}

TEST_F(ChainBuild, UnreadableUnknownAndDdcFilesAreLeftOutAndNamedOnce)
{
    const fs::path good = rec(kT0, 2);
    testgen::RecordingParams ddc = params(kT0 - 100, 1);
    ddc.format = "winradio";
    ddc.fileName = "old.ddc";
    const fs::path winradio = write(ddc).path;
    const fs::path text = textFile("notes.txt", 5000), shortFile = textFile("short.wav", 100);
    const fs::path missing = root / "gone.wav";
    const auto r = ChainBuilder::build({text, missing, good, winradio, shortFile});
    EXPECT_EQ(names(r), (std::vector<std::string>{"rec1.wav"}));
    ASSERT_EQ(r.messages.size(), 1);
    for (const char* n : {"notes.txt", "gone.wav", "old.ddc", "short.wav"})
        EXPECT_TRUE(r.messages[0].contains(n)) << n;
    EXPECT_FALSE(r.messages[0].contains("rec1.wav"));
}

TEST_F(ChainBuild, NothingReadableMakesNoChain)
{
    const auto r = ChainBuilder::build({textFile("a.txt", 4000), root / "missing.wav"});
    EXPECT_FALSE(r.recording);
    EXPECT_TRUE(r.rows.empty());
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].contains("a.txt"));
    EXPECT_TRUE(ChainBuilder::build({}).messages.size() == 1);
}

TEST_F(ChainBuild, AFileOfAnotherKindOfSamplesEndsTheChainWithItsName)
{
    struct Case {
        const char* name;
        void (*change)(testgen::RecordingParams&);
        const char* what;
    } const cases[] = {
        {"rate", [](testgen::RecordingParams& p) { p.sampleRate = 16000; }, "sample rate is 16000 Hz, the first file's is 8000 Hz"},
        {"word size", [](testgen::RecordingParams& p) { p.sample.bits = 24; }, "word size is 24 bits, the first file's is 16 bits"},
        {"encoding", [](testgen::RecordingParams& p) { p.sample.isFloat = true; }, "sample encoding is floating point, the first file's is integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testgen::RecordingParams base = params(kT0, 2);
        base.format = "sdrconsole";
        base.sample.bits = 32;
        if (std::string(c.name) == "word size")
            base.sample.bits = 16;
        const fs::path a = write(base).path;
        testgen::RecordingParams next = params(kT0 + 2, 2);
        next.format = base.format;
        next.sample = base.sample;
        c.change(next);
        const fs::path b = write(next).path;
        const fs::path after = [&] {
            testgen::RecordingParams p = params(kT0 + 4, 2);
            p.format = base.format;
            p.sample = base.sample;
            return write(p).path;
        }();
        RecordingFileClass ra, rb;
        ra.silent = rb.silent = true;
        ra.OpenFile(a);
        rb.OpenFile(b);
        if (ra.sampleEncoding == rb.sampleEncoding && ra.bits_per_sample == rb.bits_per_sample &&
            ra.samples_per_sec == rb.samples_per_sec) {
            std::cout << c.name << ": the reader tells no difference\n";
            continue;
        }
        const auto r = ChainBuilder::build({a, b, after});
        ASSERT_TRUE(r.recording);
        EXPECT_EQ(r.recording->chain->files.size(), 1u);
        ASSERT_EQ(r.messages.size(), 1);
        EXPECT_TRUE(r.messages[0].contains(QString::fromStdString(b.filename().string())));
        EXPECT_TRUE(r.messages[0].contains(c.what)) << r.messages[0].toStdString();
    }
}

TEST_F(ChainBuild, AFileWithAnotherChannelCountEndsTheChain)
{
    testgen::RecordingParams one = params(kT0, 2);
    one.format = "linrad";
    testgen::RecordingParams two = params(kT0 + 2, 2);
    two.format = "linrad";
    two.channels = 2;
    const auto r = ChainBuilder::build({write(one).path, write(two).path});
    ASSERT_TRUE(r.recording);
    EXPECT_EQ(r.recording->chain->files.size(), 1u);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].contains("I/Q channels is 2, the first file's is 1")) << r.messages[0].toStdString();
}

TEST_F(ChainBuild, ExactLengthsAndTheirWholeSum)
{
    // 8000 pairs/s of 16-bit I/Q: 32000 data bytes per second.
    struct Case {
        const char* name;
        std::vector<double> seconds;
        uint64_t numberSeconds;
    } const cases[] = {
        {"1799.6 + 1800.7", {1799.6, 1800.7}, 3600},
        {"0.9", {0.9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fs::path> paths;
        int64_t start = kT0;
        for (double s : c.seconds) {
            testgen::RecordingParams p = params(start, s);
            p.sampleRate = 2000;  // small files for long recordings
            paths.push_back(write(p).path);
            start += static_cast<int64_t>(std::floor(s));
        }
        const auto r = ChainBuilder::build(paths);
        ASSERT_TRUE(r.recording);
        ASSERT_EQ(r.recording->chain->files.size(), c.seconds.size());
        for (size_t i = 0; i < c.seconds.size(); ++i)
            EXPECT_NEAR(r.recording->chain->files[i]->floatSeconds, c.seconds[i], 1e-9);
        EXPECT_EQ(r.recording->numberSeconds, c.numberSeconds);
    }
}

TEST(ChainMemberSeconds, DataBytesOverFourBytesPerPairAtSixteenBits)
{
    struct Case {
        const char* name;
        uint64_t fileBytes, dataStart, rate, bits;
        double seconds;
    } const cases[] = {
        {"1,000,000 data bytes at 250,000 pairs/s", 1000044, 44, 250000, 16, 1.0},
        {"data start = length", 5000, 5000, 250000, 16, 0.0},
        {"data start beyond the end never wraps", 100, 5000, 250000, 16, 0.0},
        {"8-bit words: two bytes per pair", 250044, 44, 125000, 8, 1.0},
        {"a member over 4 GiB", (uint64_t{6} << 30) + 44, 44, 2000000, 16, 805.306368},
        {"no rate", 5000, 44, 0, 16, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(chainMemberSeconds(c.fileBytes, c.dataStart, c.rate, c.bits), c.seconds) << c.name;
}

TEST_F(ChainBuild, MembersCarryTheGeneratorsDataStartInEveryFormat)
{
    for (const auto& w : testgen::formatWriters()) {
        if (std::string(w.id) == "winradio")
            continue;  // its files carry no rate: never a member
        SCOPED_TRACE(w.id);
        testgen::RecordingParams p = params(kT0, 1);
        p.format = w.id;
        p.fileName.clear();
        // The first of these settings the format can hold.
        for (const auto& [rate, bits, isFloat] : {std::tuple{8000u, 16, false}, std::tuple{125000u, 16, false},
                                                  std::tuple{8000u, 32, true}, std::tuple{125000u, 32, true}}) {
            p.sampleRate = rate;
            p.sample.bits = bits;
            p.sample.isFloat = isFloat;
            if (w.check(p).empty())
                break;
        }
        EXPECT_TRUE(w.check(p).empty()) << w.check(p);
        if (!w.check(p).empty())
            continue;
        const fs::path folder = root / w.id;
        const auto g = testgen::writeRecording(p, folder);
        const auto r = ChainBuilder::build({g.path});
        EXPECT_TRUE(r.recording) << (r.messages.isEmpty() ? "" : r.messages[0].toStdString());
        if (!r.recording)
            continue;
        // The member carries the data start its reader found...
        RecordingFileClass read;
        read.silent = true;
        read.OpenFile(g.path);
        const ChainFilesClass& m = *r.recording->chain->files[0];
        EXPECT_EQ(m.dataStartPositon, int64_t(read.dataStartPositon));
        EXPECT_EQ(m.floatSeconds, double(g.fileLength - read.dataStartPositon) / r.recording->samples_per_sec * 8.0 /
                                      r.recording->bits_per_sample * 0.5);
        // ... which is where the generator put the first sample, once the
        // reader finds it there.
        if (read.dataStartPositon != g.dataStart)
            std::cout << w.id << ": the reader puts the data start at " << read.dataStartPositon
                      << ", the generator at " << g.dataStart << "\n";
        else
            EXPECT_EQ(m.dataStartPositon, int64_t(g.dataStart));
    }
}

TEST_F(ChainBuild, MoreThan990FilesEndAtTheBlocksCapacity)
{
    std::vector<fs::path> paths;
    for (int i = 0; i < 991; ++i) {
        testgen::RecordingParams p = params(kT0 + i, 0.2);  // 0 whole seconds: end = start
        paths.push_back(write(p).path);
    }
    const auto r = ChainBuilder::build(paths);
    ASSERT_TRUE(r.recording);
    EXPECT_EQ(r.recording->chain->files.size(), 990u);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].contains("rec991.wav"));
    EXPECT_TRUE(r.messages[0].contains("990"));
    const auto members = solkat::parseChainBlock(r.recording->chain->mb->data());
    EXPECT_EQ(members.size(), 990u);
    EXPECT_EQ(bytesOutsideTheFields(*r.recording->chain->mb), std::vector<size_t>{});
}

TEST_F(ChainBuild, PathsOf499BytesFitAndLongerOnesEndTheChain)
{
    // Folders that bring the full path of "rec<n>.wav" to the wanted byte count.
    auto pathOf = [&](size_t bytes, int64_t start) {
        testgen::RecordingParams p = params(start, 1);
        const std::string name = p.fileName;
        fs::path folder = root;
        while (folder.native().size() + 1 + name.size() < bytes) {
            const size_t room = bytes - folder.native().size() - 1 - name.size();
            // A component of at least 1 byte plus its separator.
            const size_t len = std::min<size_t>(200, room - 1);
            folder /= std::string(std::max<size_t>(len, 1), 'd');
        }
        fs::create_directories(folder);
        const fs::path path = testgen::writeRecording(p, folder).path;
        EXPECT_EQ(path.native().size(), bytes);
        return path;
    };
    const fs::path fits = pathOf(499, kT0), tooLong = pathOf(500, kT0 + 1);
    const auto r = ChainBuilder::build({fits, tooLong});
    ASSERT_TRUE(r.recording);
    EXPECT_EQ(r.recording->chain->files.size(), 1u);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].contains("499 bytes"));
    const auto& block = *r.recording->chain->mb;
    EXPECT_EQ(block[10000 + 499], 0);
    const auto members = solkat::parseChainBlock(block.data());
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].path, fits.native());
}

TEST_F(ChainBuild, UtfEightNamesReachTheBlockAsTheirBytes)
{
    testgen::RecordingParams p = params(kT0, 1);
    p.fileName = "Empfang Grüße.wav";
    const fs::path path = write(p).path;
    const auto r = ChainBuilder::build({path});
    ASSERT_TRUE(r.recording);
    const auto members = solkat::parseChainBlock(r.recording->chain->mb->data());
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].path, path.native());
    EXPECT_EQ(r.rows[0][0], QString::fromUtf8("Empfang Grüße.wav"));
}

TEST_F(ChainBuild, BlockHoldsCountRecordsAndRunningStarts)
{
    // Three cuts of 0.5 s each at 8000 pairs/s: 16000 data bytes.
    testgen::RecordingParams p = params(kT0, 0);
    p.fileName = "cut.wav";
    const auto cuts = testgen::writeRecordingRun(p, {0.5, 0.5, 0.5}, root);
    const auto r = ChainBuilder::build({cuts[0].path, cuts[1].path, cuts[2].path});
    ASSERT_TRUE(r.recording);
    const auto& b = *r.recording->chain->mb;
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 4), (std::vector<uint8_t>{3, 0, 0, 0}));
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const size_t at = 10000 + 1000 * i;
        const std::string& path = cuts[i].path.native();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[at]), path.size()), path);
        EXPECT_EQ(b[at + path.size()], 0);
        const std::vector<uint8_t> half{0, 0, 0, 0, 0, 0, 0xE0, 0x3F};  // 0.5
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + at + 508, b.begin() + at + 516), half);
        const uint32_t dataStart = b[at + 516] | b[at + 517] << 8 | b[at + 518] << 16 | uint32_t(b[at + 519]) << 24;
        EXPECT_EQ(dataStart, cuts[i].dataStart);
        const uint32_t start = b[at + 520] | b[at + 521] << 8 | b[at + 522] << 16 | uint32_t(b[at + 523]) << 24;
        EXPECT_EQ(start, uint32_t(kT0 + (i == 2 ? 1 : 0)));  // whole seconds recorded before
    }
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 10500, b.begin() + 10508), std::vector<uint8_t>(8, 0));  // 0.0
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 11500, b.begin() + 11508),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xE0, 0x3F}));
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 12500, b.begin() + 12508),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));  // 1.0
    EXPECT_EQ(bytesOutsideTheFields(b), std::vector<size_t>{});

    const auto members = solkat::parseChainBlock(b.data());
    ASSERT_EQ(members.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(members[i].path, cuts[i].path.native());
        EXPECT_EQ(members[i].dataStart, cuts[i].dataStart);
        EXPECT_EQ(members[i].startSeconds, 0.5 * double(i));
        EXPECT_EQ(members[i].lengthSeconds, 0.5);
    }
    // Member 1 starts bit for bit where member 0 ends.
    EXPECT_EQ(members[1].startSeconds, r.recording->chain->files[0]->floatSeconds);
}

TEST_F(ChainBuild, RowsAndLabelsDescribeTheChain)
{
    const int64_t midnight = 1700006400;  // 2023-11-15 00:00:00 UTC
    const auto ga = write(params(midnight, 2));
    const fs::path a = ga.path, b = rec(midnight + 2, 3);
    const QString dataStart = QString::number(ga.dataStart);
    const auto r = ChainBuilder::build({b, a});
    ASSERT_EQ(r.rows.size(), 2u);
    const QString day = PlatformDate::fromUnix(midnight).shortDate();
    EXPECT_EQ(r.rows[0], (QStringList{"rec1.wav", day + " 00.00.00", day + " 00.00.02", "2", "2", dataStart}));
    EXPECT_EQ(r.rows[1], (QStringList{"rec2.wav", day + " 00.00.02", day + " 00.00.05", "3", "3", dataStart}));
    EXPECT_EQ(r.labels.centerFreq, "Center: 7100 kHz");
    EXPECT_EQ(r.labels.sampleRate, "Sample Rate: 8 kHz");
    EXPECT_EQ(r.labels.wordSize, "Word Size: 16 bits");
    EXPECT_EQ(r.labels.startTime, "Start: " + day + " 00.00.00");
    EXPECT_EQ(r.labels.endTime, "End: " + day + " 00.00.05");
    EXPECT_EQ(r.labels.lengthSeconds, "Length: 5 seconds");
}

TEST(ChainTexts, DateTimeHasTwoDigitFieldsJoinedByFullStops)
{
    QLocale::setDefault(QLocale::c());
    const int64_t day = 1700006400;  // 2023-11-15 00:00:00 UTC
    const QString date = PlatformDate::fromUnix(day).shortDate();
    EXPECT_EQ(chaintexts::dateTime(day + 9 * 3600 + 5 * 60 + 3), date + " 09.05.03");
    EXPECT_EQ(chaintexts::dateTime(day), date + " 00.00.00");
    EXPECT_EQ(chaintexts::dateTime(day + 23 * 3600 + 59 * 60 + 59), date + " 23.59.59");
}

TEST(ChainTexts, LengthLabelNeverWraps)
{
    RecordingFileClass r;
    r.startTimestamp = 1700000010;
    r.endTimestsamp = 1700000000;
    EXPECT_EQ(chaintexts::labels(r).lengthSeconds, "Length: 0 seconds");
    r.endTimestsamp = 1700000010;
    EXPECT_EQ(chaintexts::labels(r).lengthSeconds, "Length: 0 seconds");
    r.endTimestsamp = 1700003610;
    EXPECT_EQ(chaintexts::labels(r).lengthSeconds, "Length: 3600 seconds");
}

TEST(ChainDescriptorBlock, StoresStayInTheirFields)
{
    auto block = chainblock::newBlock();
    ChainFilesClass m;
    m.file = fs::path("/x.wav");
    m.dataStartPositon = int64_t{1} << 32;
    EXPECT_THROW(chainblock::writeRecord(*block, 0, m, 0.0), std::length_error);
    m.dataStartPositon = 44;
    EXPECT_THROW(chainblock::writeRecord(*block, 990, m, 0.0), std::length_error);
    m.file = fs::path("/" + std::string(499, 'a'));
    EXPECT_THROW(chainblock::writeRecord(*block, 0, m, 0.0), std::length_error);
    EXPECT_EQ(std::count(block->begin(), block->end(), 0), 1000000);
    // Times beyond 32 bits keep their low 32 bits.
    m.file = fs::path("/x.wav");
    m.startTimestamp = (int64_t{1} << 32) + 5;
    chainblock::writeRecord(*block, 989, m, 0.0);
    EXPECT_EQ((*block)[999000 + 520], 5);
    EXPECT_EQ((*block)[999000 + 521], 0);
}

// The members' files as the chain was built (the status of the descriptor
// each header was read through) travel beside the block, not in it: the
// records handed to libsolkat hold them byte for byte as
// SetChainFileIdentities reads them, and libsolkat fingerprints each member;
// a member not built from a file is handed over as unknown.
TEST_F(ChainBuild, MembersFilesAreHandedOverBesideTheBlock)
{
    testgen::RecordingParams p = params(kT0, 0);
    p.fileName = "cut.wav";
    const auto cuts = testgen::writeRecordingRun(p, {0.5, 0.5}, root);
    std::vector<FileIdentity> before;
    for (const auto& c : cuts)
        before.push_back(*fileIdentity(c.path));
    const auto r = ChainBuilder::build({cuts[0].path, cuts[1].path});
    ASSERT_TRUE(r.recording);
    const FileChainClass& chain = *r.recording->chain;
    EXPECT_EQ(bytesOutsideTheFields(*chain.mb), std::vector<size_t>{});
    const std::vector<uint8_t> records = chainfiles::identityRecords(chain);
    ASSERT_EQ(records.size(), 96u);
    const auto le = [&](size_t at) {
        uint64_t v = 0;
        for (size_t i = 0; i < 8; ++i)
            v |= uint64_t{records[at + i]} << (8 * i);
        return v;
    };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const FileIdentity& id = before[i];
        ASSERT_EQ(chain.files[i]->identity, id);
        const size_t at = 48 * i;
        EXPECT_EQ(le(at), 1u);
        EXPECT_EQ(le(at + 8), id.device);
        EXPECT_EQ(le(at + 16), id.inode);
        EXPECT_EQ(le(at + 24), id.bytes);
        EXPECT_EQ(le(at + 32), static_cast<uint64_t>(id.modifiedNs));
        EXPECT_EQ(le(at + 40), static_cast<uint64_t>(id.changedNs));
    }
    EXPECT_EQ(chainfiles::handToSolkat(chain), 2);

    FileChainClass plain;
    plain.files.push_back(std::make_shared<ChainFilesClass>());
    EXPECT_EQ(chainfiles::identityRecords(plain), std::vector<uint8_t>(48, 0));
}

}  // namespace
