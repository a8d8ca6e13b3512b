// Measured FFT plans are kept as FFTW wisdom in the user's cache folder,
// written whole, and a damaged file there is replaced rather than trusted.
#include "common/fftplanner.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string firstLine(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    return line;
}

class FftWisdom : public ::testing::Test {
protected:
    QTemporaryDir cache;
    std::string before;
    bool hadBefore = false;

    void SetUp() override
    {
        if (const char* v = std::getenv("XDG_CACHE_HOME")) {
            before = v;
            hadBefore = true;
        }
        setenv("XDG_CACHE_HOME", cache.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override
    {
        if (hadBefore)
            setenv("XDG_CACHE_HOME", before.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
    std::filesystem::path wisdom() const
    {
        return std::filesystem::path(cache.path().toStdString()) / "kavlor" / "fftw-wisdom";
    }
};

// Lengths no other test of this program plans, so each is measured here.
TEST_F(FftWisdom, AMeasuredPlanIsKeptAndADamagedFileReplaced)
{
    ASSERT_TRUE(solkat::fftPlanForward(3000));
    EXPECT_EQ(firstLine(wisdom()).rfind("(fftw-", 0), 0u) << firstLine(wisdom());

    std::ofstream(wisdom(), std::ios::trunc) << "not wisdom at all\n";
    ASSERT_TRUE(solkat::fftPlanForward(3010));
    EXPECT_EQ(firstLine(wisdom()).rfind("(fftw-", 0), 0u) << firstLine(wisdom());
    // Written under a temporary name and renamed: nothing else is left.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(wisdom().parent_path()))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

}  // namespace
