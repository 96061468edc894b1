// The regression corpus: every file in fuzz/regressions/<target>/ once crashed a reader (or stands for a crash
// class found by hand). Each is read again the way its fuzz program reads it; the reader must accept it or
// refuse it with a message naming the file. Under `make sanitize` the same replay runs with the sanitizers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/FuzzTargets.h"

namespace {

using railcab::fuzz::Target;

std::vector<std::filesystem::path> filesOf(const Target& target) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(RAILCAB_REGRESSIONS_DIR) / target.name, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RegressionCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(RegressionCorpus, EveryFileIsAcceptedOrRefusedNamingIt) {
    const Target& target = GetParam();
    const auto files = filesOf(target);
    EXPECT_FALSE(files.empty()) << "fuzz/regressions/" << target.name << " holds no files";
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        const std::string name = file.filename().string();
        railcab::fuzz::Outcome outcome = target.read(bytesOf(file), name);
        if (!outcome.accepted) {
            EXPECT_NE(outcome.error.find(name), std::string::npos) << outcome.error;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, RegressionCorpus, ::testing::ValuesIn(railcab::fuzz::targets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
