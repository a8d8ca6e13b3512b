// The RIFF/RF64 chunk walker: sizes checked against the file, padding, ds64
// sizes beyond 4 GiB, and a bounded walk.
#include "recording/recordingfixture.h"

#include "recording/riffchunkwalker.h"

namespace {

class ChunkWalker : public RecordingTest {
protected:
    std::unique_ptr<BinaryStream> streamOf(const std::vector<uint8_t>& bytes, uint64_t padTo = 0)
    {
        return BinaryStream::openReadOnly(writeFile("w.wav", bytes, padTo));
    }
};

std::vector<std::string> ids(const RiffChunkWalker& w)
{
    std::vector<std::string> out;
    for (const auto& c : w.chunks())
        out.push_back(c.id);
    return out;
}

TEST_F(ChunkWalker, WalksAPlainWaveFile)
{
    testgen::ByteWriter b;
    b.text("RIFF").u32(4 + 24 + 8 + 3 + 1 + 8 + 8).text("WAVE");
    b.text("fmt ").u32(16).u16(1).u16(2).u32(48000).u32(192000).u16(4).u16(16);
    b.text("LIST").u32(3).text("abc").u8(0);  // odd size: one pad byte
    b.text("data").u32(8).zeros(8);
    auto s = streamOf(b.data());
    s->setPosition(5);
    RiffChunkWalker w(*s);
    EXPECT_EQ(s->position(), 5u);  // the walker keeps the stream's position
    ASSERT_TRUE(w.valid());
    EXPECT_FALSE(w.isRf64());
    EXPECT_EQ(w.formType(), "WAVE");
    EXPECT_EQ(ids(w), (std::vector<std::string>{"fmt ", "LIST", "data"}));
    const auto data = w.find("data");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->headerOffset, 12u + 24 + 12);
    EXPECT_EQ(data->dataOffset, data->headerOffset + 8);
    EXPECT_EQ(data->size, 8u);
    EXPECT_EQ(data->available, 8u);
    const auto fmt = w.waveFormat();
    ASSERT_TRUE(fmt);
    EXPECT_EQ(fmt->formatTag, 1);
    EXPECT_EQ(fmt->channels, 2);
    EXPECT_EQ(fmt->sampleRate, 48000u);
    EXPECT_EQ(fmt->byteRate, 192000u);
    EXPECT_EQ(fmt->blockAlign, 4);
    EXPECT_EQ(fmt->bitsPerSample, 16);
    EXPECT_EQ(w.read(*w.find("LIST"), 100), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST_F(ChunkWalker, SizesBeyondTheFileAreClampedAndEndTheWalk)
{
    testgen::ByteWriter b;
    b.text("RIFF").u32(0xFFFFFFFF).text("WAVE");
    b.text("data").u32(0xFFFFFFF0).zeros(100);
    b.text("JUNK").u32(4).zeros(4);  // lies inside the data chunk's claim
    auto s = streamOf(b.data());
    RiffChunkWalker w(*s);
    ASSERT_EQ(ids(w), std::vector<std::string>{"data"});
    EXPECT_EQ(w.chunks()[0].size, 0xFFFFFFF0u);
    EXPECT_EQ(w.chunks()[0].available, 112u);
    EXPECT_EQ(w.read(w.chunks()[0], 1u << 30).size(), 112u);
}

TEST_F(ChunkWalker, NotARiffFile)
{
    const std::vector<std::vector<uint8_t>> files = {{}, {'R', 'I', 'F'}, std::vector<uint8_t>(100, 'x')};
    for (const auto& f : files) {
        auto s = streamOf(f);
        RiffChunkWalker w(*s);
        EXPECT_FALSE(w.valid());
        EXPECT_TRUE(w.chunks().empty());
        EXPECT_FALSE(w.waveFormat());
    }
}

TEST_F(ChunkWalker, ManyEmptyChunksStopAtTheLimit)
{
    testgen::ByteWriter b;
    b.text("RIFF").u32(0).text("WAVE");
    auto s = streamOf(b.data(), 1u << 20);  // a megabyte of zero-length chunks
    RiffChunkWalker w(*s);
    EXPECT_EQ(w.chunks().size(), static_cast<size_t>(RiffChunkWalker::kMaxChunks));
}

TEST_F(ChunkWalker, Rf64SizesComeFromDs64)
{
    testgen::ByteWriter b;
    const uint64_t sixGiB = uint64_t{6} << 30;
    b.text("RF64").u32(0xFFFFFFFF).text("WAVE");
    b.text("ds64").u32(28 + 12).u64(sixGiB + 100).u64(sixGiB).u64(sixGiB / 4).u32(1);
    b.text("big ").u64(uint64_t{5} << 30);
    b.text("big ").u32(0xFFFFFFFF).zeros(16);
    b.text("data").u32(0xFFFFFFFF).zeros(16);
    // A header-only fixture: the sizes claim gigabytes the file does not hold.
    auto s = streamOf(b.data());
    RiffChunkWalker w(*s);
    ASSERT_TRUE(w.isRf64());
    EXPECT_EQ(w.formSize(), sixGiB + 100);
    ASSERT_EQ(ids(w), (std::vector<std::string>{"ds64", "big "}));
    EXPECT_EQ(w.chunks()[1].size, uint64_t{5} << 30);
    EXPECT_EQ(w.chunks()[1].available, 40u);
}

TEST_F(ChunkWalker, SparseRf64RecordingOfFiveGiB)
{
    testgen::RecordingParams params;
    params.format = "sdrconsolerf64";
    params.sampleRate = 48000;
    params.seconds = 1;
    params.sparseDataBytes = uint64_t{5} << 30;
    const auto g = generate(params);
    ASSERT_EQ(std::filesystem::file_size(g.path), g.dataStart + params.sparseDataBytes);

    auto s = BinaryStream::openReadOnly(g.path);
    RiffChunkWalker w(*s);
    const auto data = w.find("data");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->dataOffset, g.dataStart);
    EXPECT_EQ(data->size, uint64_t{5} << 30);
    EXPECT_EQ(data->available, uint64_t{5} << 30);

    // The SDR Console RF64 reader takes the length from ds64.
    RecordingFileClass r = open(g.path);
    EXPECT_EQ(r.formatName, "SDR Console RF64");
    EXPECT_EQ(r.data_len, uint64_t{5} << 30);
    EXPECT_GT(r.data_len, uint64_t{1} << 32);
    EXPECT_EQ(r.numberSeconds, (r.data_len / 48000) / 4);
    EXPECT_EQ(r.dataStartPositon, g.dataStart);
    // 64-bit positions: the last second is reached and read.
    const int64_t last = static_cast<int64_t>(r.numberSeconds) - 1;
    r.GoToSecond(last);
    EXPECT_EQ(r.ReadStream->position(), g.dataStart + static_cast<uint64_t>(last) * 192000);
    EXPECT_EQ(r.ReadBytes(4096).size(), 4096u);
    EXPECT_EQ(r.GetPositionInSeconds(), last);
}

}
