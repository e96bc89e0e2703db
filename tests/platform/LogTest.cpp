#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"

namespace tb::testing {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LogTest, TheFileRotatesAtItsSizeKeepingOneOlderFile) {
    auto dir = std::filesystem::temp_directory_path() / ("tb-log-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto path = dir / "trundlebolt.log";
    Log::SetQuiet(true);
    Log::SetRotateSize(100);

    // Many launches' worth of lines: the folder never holds more than two files of about the limit.
    for (int launch = 0; launch < 50; ++launch) {
        Log::OpenFile(path.string());
        for (int line = 0; line < 5; ++line)
            Log::Info("launch " + std::to_string(launch) + " line " + std::to_string(line));
        Log::CloseFile();
    }
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        ++files;
        EXPECT_LT(std::filesystem::file_size(e.path()), 100u + 40u) << e.path();
    }
    EXPECT_EQ(files, 2);
    // The newest lines are in the current file, the ones just before in the kept one.
    EXPECT_NE(ReadAll(path).find("launch 49 line 4"), std::string::npos);
    EXPECT_NE(ReadAll(dir / "trundlebolt.log.1").find("launch 49"), std::string::npos);

    // A file already too large from an older build is set aside at opening.
    Log::SetRotateSize(1000);
    { std::ofstream(path, std::ios::trunc) << std::string(2000, 'x') << "\n"; }
    Log::OpenFile(path.string());
    Log::Info("fresh");
    Log::CloseFile();
    EXPECT_EQ(ReadAll(path), "fresh\n");

    Log::SetRotateSize(Log::kDefaultRotateSize);
    Log::SetQuiet(false);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tb::testing
