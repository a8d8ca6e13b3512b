#pragma once
// Shared by the recording tests: a scratch folder, captured messages and
// system-log lines, and settings put back to their defaults around each test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/systemlog.h"
#include "recording/recordingfileclass.h"
#include "recording/recordingsettings.h"
#include "testgen/bytewriter.h"
#include "testgen/formatwriter.h"

class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recordingSettings().reset();
        messages.clear();
        logLines.clear();
        setRecordingMessageSink([this](const std::string& m) { messages.push_back(m); });
        systemlog::setSink([this](const std::string& l) { logLines.push_back(l); });
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir = std::filesystem::temp_directory_path() / ("kavlor-rec-" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }

    void TearDown() override
    {
        setRecordingMessageSink(nullptr);
        systemlog::setSink(nullptr);
        recordingSettings().reset();
        std::filesystem::remove_all(dir);
        std::error_code ec;
        std::filesystem::remove(dir.parent_path(), ec);  // the process's folder, once no other test uses it
    }

    // Writes raw bytes as a file in the scratch folder.
    std::filesystem::path writeFile(const std::string& name, const std::vector<uint8_t>& bytes, uint64_t padTo = 0)
    {
        const auto p = dir / name;
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        f.close();
        if (padTo > bytes.size())
            std::filesystem::resize_file(p, padTo);
        return p;
    }

    testgen::GeneratedRecording generate(testgen::RecordingParams params) { return testgen::writeRecording(params, dir); }

    RecordingFileClass open(const std::filesystem::path& p, bool silent = false)
    {
        RecordingFileClass r;
        r.silent = silent;
        r.OpenFile(p);
        return r;
    }

    // Writes `bytes` (extended with zeros to `fileSize` when larger) under
    // `name` and opens it.
    RecordingFileClass openBytes(const std::string& name, const std::vector<uint8_t>& bytes, uint64_t fileSize = 0, bool silent = false)
    {
        return open(writeFile(name, bytes, std::max<uint64_t>(fileSize, 3000)), silent);
    }

    bool logged(const std::string& line) const
    {
        for (const auto& l : logLines)
            if (l == line)
                return true;
        return false;
    }

    std::filesystem::path dir;
    std::vector<std::string> messages;
    std::vector<std::string> logLines;
};
