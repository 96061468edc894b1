// The store across processes: what one process wrote, the next one reads, even when the writer was killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "tests/platform/TempFolder.h"

namespace engine {
namespace {

// Starts the helper program with `args`; its standard output comes back through `output`.
pid_t startChild(const std::vector<std::string>& args, int& output) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv{const_cast<char*>(PREFS_CHILD)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(PREFS_CHILD, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    output = pipeEnds[0];
    return pid;
}

int waitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

std::string hexFloat(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", double(value));
    return text;
}

class PreferenceStoreProcessTest : public ::testing::Test {
protected:
    PreferenceStoreProcessTest() { Log::setEcho(false); }
    ~PreferenceStoreProcessTest() override { Log::setEcho(true); }

    TempFolder temp;
};

TEST_F(PreferenceStoreProcessTest, ValuesWrittenByOneProcessAreReadByTheNext) {
    int output = -1;
    pid_t child = startChild({temp.path().string(), "int", "Coin", "1234", "float", "SOUND_VOLUME", hexFloat(0.3f),
                              "string", "CHOOSED_TIME", "NIGHT"},
                             output);
    ASSERT_GT(child, 0);
    int status = waitFor(child);
    close(output);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;

    PreferenceStore store;
    ASSERT_TRUE(store.open(temp.path()));
    EXPECT_EQ(store.getInt("Coin"), 1234);
    EXPECT_EQ(store.getFloat("SOUND_VOLUME"), 0.3f);
    EXPECT_EQ(store.getString("CHOOSED_TIME"), "NIGHT");
}

TEST_F(PreferenceStoreProcessTest, KilledProcessKeepsTheWritesOfItsEndedFrames) {
    int output = -1;
    pid_t child = startChild({temp.path().string(), "int", "Coin", "77", "string", "CHOOSED_TIME", "CLOUDY", "frame",
                              "int", "TRAIN2", "1", "frame", "int", "UNFINISHED", "1", "hang"},
                             output);
    ASSERT_GT(child, 0);
    char ready[6] = {};
    ssize_t got = read(output, ready, 5);
    close(output);
    kill(child, SIGKILL);
    int status = waitFor(child);
    ASSERT_EQ(got, 5);
    ASSERT_EQ(std::string(ready), "ready");
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    PreferenceStore store;
    ASSERT_TRUE(store.open(temp.path()));
    EXPECT_EQ(store.getInt("Coin"), 77);
    EXPECT_EQ(store.getString("CHOOSED_TIME"), "CLOUDY");
    EXPECT_EQ(store.getInt("TRAIN2"), 1);
    // The write of the frame that never ended is gone: the process really died without closing the store,
    // so the values above came from the frames' own commits.
    EXPECT_FALSE(store.hasKey("UNFINISHED"));
}

}  // namespace
}  // namespace engine
