/*
 * Keeps one start pose for each journey in a fixed array and hands out copies by journey number.
 * startPose() checks the number before it indexes the table, which is built on the first call.
 */
#include "game/driving/TrainStartTable.h"

#include <array>

namespace TrainStartTable {

namespace {

// Must match the number of rows: extra rows do not compile, but missing ones would silently become
// poses at the origin with yaw 0.
constexpr int kJourneys = 16;

const std::array<StartPose, kJourneys>& table() {
    // The named poses let journeys share a row: lineStart serves 1, 2 and 5, lineEnd serves 4 and
    // 6, and downloadedTerminus serves 12 and 16.
    static const StartPose lineStart{{-99.12f, 50.62f, -172.0f}, 0};
    static const StartPose middleUp{{144.74f, 50.62f, 7492.27f}, 10.087f};
    static const StartPose lineEnd{{-37.9f, 50.62f, 16001.6f}, 180};
    static const StartPose downloadedTerminus{{-1916.3f, 0.1f, 36772.3f}, 179.9f};
    // Rows are found by position, journey 1 at index 0 and journey 16 at index 15, so they must
    // stay in journey order.
    static const std::array<StartPose, kJourneys> poses{{
        lineStart,                                  // 1
        lineStart,                                  // 2
        middleUp,                                   // 3
        lineEnd,                                    // 4
        lineStart,                                  // 5
        lineEnd,                                    // 6
        {{2.71f, 50.62f, 15960.9f}, 180},           // 7
        {{160.1f, 50.62f, 7489.5f}, 10.087f},       // 8
        {{222.7f, 0.1f, 13532.2f}, -10},            // 9
        {{3695.0f, 0.1f, 25286.5f}, 10},            // 10
        {{342.3f, 50.62f, -9545.0f}, 0},            // 11
        downloadedTerminus,                         // 12
        {{3699.1f, 0.1f, 25027.7f}, 190},           // 13
        {{323.6f, 0.1f, 13228.9f}, 170},            // 14
        {{156.3f, 0.1f, -5975.8f}, -19.8f},         // 15
        downloadedTerminus,                         // 16
    }};
    return poses;
}

}  // namespace

std::optional<StartPose> startPose(int journey) {
    if (journey < 1 || journey > kJourneys) return std::nullopt;
    return table()[journey - 1];
}

}  // namespace TrainStartTable
