// The settings held both by the recording layer and by App: one store puts a
// value into both places, and what the recording layer holds reads back whole.
#include <gtest/gtest.h>

#include "app/app.h"
#include "prefs/recordingprefs.h"
#include "recording/recordingsettings.h"

namespace {

class RecordingPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { recordingSettings().reset(); }
    void TearDown() override { recordingSettings().reset(); }
};

void expectBothPlacesAgree(const App& app, const RecordingPrefs& want)
{
    const RecordingSettings& rs = recordingSettings();
    EXPECT_EQ(rs.prefsFileType.load(), want.fileType);
    EXPECT_EQ(app.prefsFileType, want.fileType);
    EXPECT_EQ(rs.prefsBandwidthPercent.load(), want.bandwidthPercent);
    EXPECT_EQ(app.prefsBandwidthPercent, want.bandwidthPercent);
    EXPECT_EQ(rs.prefsUtcOffset.load(), want.utcOffset);
    EXPECT_EQ(app.prefsUtcOffset, want.utcOffset);
    ASSERT_EQ(app.prefsDataOffsets.size(), size_t(RecordingSettings::kDataOffsetCount));
    for (int i = 0; i < RecordingSettings::kDataOffsetCount; ++i) {
        EXPECT_EQ(rs.dataOffset(i), want.dataOffsets[size_t(i)]) << i;
        EXPECT_EQ(app.prefsDataOffsets[size_t(i)], want.dataOffsets[size_t(i)]) << i;
    }
}

}  // namespace

TEST_F(RecordingPrefsTest, StoreReachesTheReadersAndAppAlike)
{
    App app;
    RecordingPrefs p;
    p.fileType = 10;
    p.bandwidthPercent = 12.5;
    p.utcOffset = -7;
    for (size_t i = 0; i < p.dataOffsets.size(); ++i)
        p.dataOffsets[i] = static_cast<int64_t>(i) * 3 - 50;
    storeRecordingPrefs(app, p);
    expectBothPlacesAgree(app, p);
}

TEST_F(RecordingPrefsTest, CurrentReadsWhatTheRecordingLayerHolds)
{
    RecordingSettings& rs = recordingSettings();
    rs.prefsFileType = 3;
    rs.prefsBandwidthPercent = 80.0;
    rs.prefsUtcOffset = 5;
    rs.setDataOffset(0, -12);
    rs.setDataOffset(100, 9);
    const RecordingPrefs p = RecordingPrefs::current();
    EXPECT_EQ(p.fileType, 3);
    EXPECT_EQ(p.bandwidthPercent, 80.0);
    EXPECT_EQ(p.utcOffset, 5);
    EXPECT_EQ(p.dataOffsets[0], -12);
    EXPECT_EQ(p.dataOffsets[50], 0);
    EXPECT_EQ(p.dataOffsets[100], 9);
}

// Storing what is current changes nothing but brings App's copies in line.
TEST_F(RecordingPrefsTest, StoringTheCurrentValuesKeepsThem)
{
    App app;
    recordingSettings().setDataOffset(11, 10000000);
    recordingSettings().prefsFileType = 10;
    app.prefsFileType = 2;  // a stale copy
    const RecordingPrefs before = RecordingPrefs::current();
    storeRecordingPrefs(app, before);
    expectBothPlacesAgree(app, before);
}
