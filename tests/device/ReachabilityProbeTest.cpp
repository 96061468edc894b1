/*
 * Tests the blocking one-shot probe and the background prober against loopback ports. The
 * background object gets a target, probes it on its own thread and publishes the latest answer and
 * a count of finished probes, which the tests wait on.
 */
#include "engine/platform/device/ReachabilityProbe.h"

#include <gtest/gtest.h>

#include "tests/device/LocalPort.h"

using engine::ReachabilityProbe;
using namespace std::chrono_literals;

namespace {

TEST(ReachabilityProbe, SingleProbeConnectsOnlyWhereSomethingListens) {
    LocalPort open(true), closed(false);
    EXPECT_TRUE(ReachabilityProbe::probe("127.0.0.1", open.port(), 1s));
    EXPECT_TRUE(ReachabilityProbe::probe("localhost", open.port(), 1s));
    EXPECT_FALSE(ReachabilityProbe::probe("127.0.0.1", closed.port(), 1s));
    // As a 16-bit number 65536 would wrap to 0, so the range must be checked before conversion.
    for (int badPort : {0, -1, 65536}) EXPECT_FALSE(ReachabilityProbe::probe("127.0.0.1", badPort, 1s)) << badPort;
    EXPECT_FALSE(ReachabilityProbe::probe("", open.port(), 1s));
}

TEST(ReachabilityProbe, AnswersFromTheBackgroundAndFollowsTargetChanges) {
    LocalPort open(true), closed(false);
    ReachabilityProbe probe(1h, 1s);  // long interval: only target changes and refresh() probe again
    EXPECT_FALSE(probe.reachable());

    probe.setTarget("127.0.0.1", open.port());
    ASSERT_TRUE(eventually([&] { return probe.probesDone() >= 1; }));
    EXPECT_TRUE(probe.reachable());

    probe.setTarget("127.0.0.1", closed.port());
    EXPECT_FALSE(probe.reachable());  // a new target is unknown until probed
    // The answer is false both before and after this probe; only the count shows that it ran.
    ASSERT_TRUE(eventually([&] { return probe.probesDone() >= 2; }));
    EXPECT_FALSE(probe.reachable());
}

TEST(ReachabilityProbe, RefreshNoticesAServerThatCameUp) {
    int port = LocalPort(false).port();  // the server is down
    ReachabilityProbe probe(1h, 1s);
    probe.setTarget("127.0.0.1", port);
    ASSERT_TRUE(eventually([&] { return probe.probesDone() >= 1; }));
    EXPECT_FALSE(probe.reachable());

    LocalPort server(true, port);
    // LocalPort does not report a failed bind, but the port number would then differ.
    ASSERT_EQ(server.port(), port);
    probe.refresh();
    EXPECT_TRUE(eventually([&] { return probe.reachable(); }));
}

}  // namespace
