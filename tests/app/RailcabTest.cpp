/*
 * Starts the railcab program as a child process and judges it from outside: by its exit code, its
 * printed text and the files it leaves behind. Most tests go through railcab(), which adds the
 * data folder and hands the command to run(); tests that need a shell prefix or the default data
 * folder call run() themselves. The fixture gives each test its own data and assets folders, but
 * several runs inside one test share them, so caches and preferences carry over from run to run.
 * The tests expect 0 for success, 1 when a scene, file or download fails, and 2 for a command line
 * that cannot be understood.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/content/ServerProcess.h"
#include "tests/platform/TempFolder.h"

namespace {

struct Result {
    // Stays -1 if the shell could not be started, and is also -1 when it ended by a signal, so a
    // crash can't pass for a normal exit code.
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs `command` through the shell, collecting its output.
Result run(const std::string& command) {
    Result r;
    // The pipe carries stdout only; callers that want stderr as well put 2>&1 in the command.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) r.output.append(buf, n);
    // The output is read to its end before this wait. Waiting first could hang, as a child with
    // much to print blocks once the pipe is full.
    int status = pclose(pipe);
    // pclose() gives a wait status, not the exit code: on Linux an exit with 1 arrives as 256, so
    // it has to be unpacked.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Runs railcab with `args` (already shell-quoted where needed), its data folder in `data`.
Result railcab(const std::string& args, const std::filesystem::path& data) {
    // The single quotes keep spaces in the paths together, so neither path may contain a single
    // quote itself. `args` goes in unquoted, which lets it hold several options.
    return run(std::string("'") + RAILCAB_EXE + "' --data-dir '" + data.string() + "' " + args + " 2>&1");
}

class RailcabTest : public ::testing::Test {
protected:
    engine::TempFolder data;
    // Filled only by the tests that write their own scenes; the others pass the build tree's
    // RAILCAB_ASSETS.
    engine::TempFolder assets;

    void writeScene(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(assets.path() / "scenes");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // any run starts.
        std::ofstream(assets.path() / "scenes" / (name + ".scene.json")) << text;
    }
};

TEST_F(RailcabTest, RunsTheDemoSceneHeadless) {
    Result r = railcab("--assets '" RAILCAB_ASSETS "' --headless --scene demo --frames 10", data.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("ran 10 frames of scene \"demo\""), std::string::npos) << r.output;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "prefs.sqlite3")) << "the preference store lives in the data folder";
}

TEST_F(RailcabTest, EveryBuiltInSceneLoadsAndRuns) {
    // The downloaded route's scene needs its route in the cache, which the menu's first start empties.
    auto cacheRoute = [&] {
        // Harmless when the folder is already there, so the lambda can run before every scene; the
        // copy likewise has to allow overwriting, or copy_file would throw on the second round.
        std::filesystem::create_directories(data.path() / "AllRoute");
        std::filesystem::copy_file(std::string(RAILCAB_ASSETS) + "/bundles/mtoa_route.assetBundles",
                                   data.path() / "AllRoute/mtoa_route.assetBundles",
                                   std::filesystem::copy_options::overwrite_existing);
    };
    std::ifstream list(std::string(RAILCAB_ASSETS) + "/scenes/build.json");
    ASSERT_TRUE(list) << "the build tree's assets have no build list";
    const auto names = nlohmann::json::parse(list).get<std::vector<std::string>>();
    ASSERT_FALSE(names.empty());
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Repeated for each scene and not done once, because a run of the menu earlier in the list
        // may have emptied the cache.
        cacheRoute();
        // The scene is asked for by index but checked by name below, which also proves that the
        // indexes follow the order of build.json.
        Result r = railcab("--assets '" RAILCAB_ASSETS "' --headless --frames 10 --scene " + std::to_string(i), data.path());
        EXPECT_EQ(r.exitCode, 0) << names[i] << "\n" << r.output;
        EXPECT_NE(r.output.find("ran 10 frames of scene \"" + names[i] + "\""), std::string::npos) << r.output;
    }
}

TEST_F(RailcabTest, DataFolderFollowsTheXdgRule) {
    struct Case {
        const char* xdg;       // XDG_DATA_HOME, relative to the temporary folder ("" = unset, "rel" = a relative path)
        const char* expected;  // where the preference store must appear
    };
    // An absolute XDG_DATA_HOME is used with "railcab" added; an unset one and a relative one both
    // fall back to .local/share under HOME.
    const Case cases[] = {{"xdg", "xdg/railcab"}, {"", "home/.local/share/railcab"}, {"rel", "home/.local/share/railcab"}};
    for (const Case& c : cases) {
        // The last two cases expect the same path, so a shared root would let the store left by
        // one satisfy the other.
        engine::TempFolder root;
        std::string env = "HOME='" + (root.path() / "home").string() + "' ";
        if (std::string(c.xdg) == "rel") {
            env += "XDG_DATA_HOME=relative/data ";
        } else if (*c.xdg) {
            env += "XDG_DATA_HOME='" + (root.path() / c.xdg).string() + "' ";
        } else {
            // Leaving the variable out is not enough, as the child would inherit it from whoever
            // runs the tests. The HOME setting that follows then becomes an argument of env, which
            // applies it too.
            env = "env -u XDG_DATA_HOME " + env;
        }
        // Calls run() directly because railcab() would add --data-dir, and the rule under test is
        // the one for when no folder is given.
        Result r = run(env + "'" RAILCAB_EXE "' --assets '" RAILCAB_ASSETS "' --headless --scene demo --frames 1 2>&1");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_TRUE(std::filesystem::exists(root.path() / c.expected / "prefs.sqlite3")) << c.expected << "\n" << r.output;
    }
}

TEST_F(RailcabTest, JourneyStartsTheDrivingScene) {
    Result r = railcab("--assets '" RAILCAB_ASSETS "' --headless --journey 3 --frames 5", data.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("ran 5 frames of scene \"Dezora ve Ravedav\""), std::string::npos) << r.output;
    // A journey number of 17 is refused, and so is a journey together with a scene; both messages
    // must name the option at fault.
    for (const char* args : {"--journey 17 --frames 1", "--journey 3 --scene demo --frames 1"}) {
        r = railcab(std::string("--assets '" RAILCAB_ASSETS "' --headless ") + args, data.path());
        EXPECT_NE(r.exitCode, 0) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("--journey"), std::string::npos) << r.output;
    }
}

TEST_F(RailcabTest, ARouteJourneyStartsTheRoutesSceneOnceTheRouteIsCached) {
    // The cache is still empty here, and that is no failure of the program: it logs that the route
    // cannot be placed, goes to the menu and exits with 0.
    Result r = railcab("--assets '" RAILCAB_ASSETS "' --headless --journey 9 --frames 5", data.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Route: cannot place"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("of scene \"menu\""), std::string::npos) << "no route: back to the menu\n" << r.output;
    std::filesystem::create_directories(data.path() / "AllRoute");
    // Copied only after the first run, which needs the route to be absent. Without the overwrite
    // option this throws if the file already exists.
    std::filesystem::copy_file(std::string(RAILCAB_ASSETS) + "/bundles/mtoa_route.assetBundles",
                               data.path() / "AllRoute/mtoa_route.assetBundles");
    r = railcab("--assets '" RAILCAB_ASSETS "' --headless --journey 13 --frames 5", data.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("ran 5 frames of scene \"route\""), std::string::npos) << r.output;
}

// Scripted keys drive a headless run: the pantograph raised, then the pause key stops the game's clock.
TEST_F(RailcabTest, ScriptedKeysPlayTheLevel) {
    Result r = railcab("--assets '" RAILCAB_ASSETS "' --headless --journey 1 --input 'P@5, Escape@20' --frames 60",
                       data.path());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto at = r.output.find(" objects, ");
    // Must stop the test: npos + 10 wraps round to 9, and the number would then be read from an
    // unrelated place in the output.
    ASSERT_NE(at, std::string::npos) << r.output;
    // The searched text is 10 characters long, so the substring starts at the seconds; stod stops
    // by itself at the unit after the number.
    const double seconds = std::stod(r.output.substr(at + 10));
    // At 60 frames a second, 20 frames are about 0.33 s and all 60 would be 1 s, so the limit
    // separates a stopped clock from a running one.
    EXPECT_LT(seconds, 0.4) << "paused after 20 of 60 frames\n" << r.output;
}

// A scripted tap on a button by its name presses it as a finger would: the pause button stops the clock.
TEST_F(RailcabTest, ScriptedTapsPressButtonsByName) {
    // The tap waits until frame 100, far later than the key in the test above, so the limit below
    // is larger: at 60 frames a second, 100 frames are about 1.67 s and 160 would be about 2.67 s.
    Result r = railcab("--assets '" RAILCAB_ASSETS "' --headless --journey 1 --input 'P@5, Tap:Pause_Button@100' --frames 160",
                       data.path());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto at = r.output.find(" objects, ");
    ASSERT_NE(at, std::string::npos) << r.output;
    const double seconds = std::stod(r.output.substr(at + 10));
    EXPECT_LT(seconds, 1.8) << "paused after 100 of 160 frames\n" << r.output;
}

TEST_F(RailcabTest, TheWindowSizeIsTheScreenshotsSize) {
    const auto shot = data.path() / "phone.png";
    Result r = railcab("--assets '" RAILCAB_ASSETS "' --headless --scene demo --window 1170x540 --frames 2 --screenshot '" +
                           shot.string() + "'",
                       data.path());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream png(shot, std::ios::binary);
    // Zeroed, so that a missing or short file gives a size of 0 and fails the checks. The bytes
    // are unsigned because a negative one would spoil the number put together below.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), 24);
    // PNG stores numbers with the highest byte first. The signature takes 8 bytes, the first
    // chunk's length and tag 4 each, so the width starts at 16 and the height at 20. A width of
    // 1170 is the bytes 0, 0, 4, 146: 4 * 256 + 146.
    auto big = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
    EXPECT_EQ(big(16), 1170) << "PNG width";
    EXPECT_EQ(big(20), 540) << "PNG height";
}

TEST_F(RailcabTest, SceneByBuildListIndexAndFrameRate) {
    writeScene("first", R"({"format": 1, "objects": []})");
    // The seat is a child of the cab, so the expected count of 2 shows that children are counted
    // along with top-level objects.
    writeScene("second", R"({"format": 1, "objects": [{"id": "cab"}, {"id": "seat", "parent": "cab"}]})");
    std::ofstream(assets.path() / "scenes/build.json") << R"(["first", "second"])";
    // This string hides the function run() for the rest of the test; the runs go through
    // railcab().
    const std::string run = "--assets '" + assets.path().string() + "' --headless --fps 30 --seed 7 ";
    Result r = railcab(run + "--scene 1 --frames 30", data.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("ran 30 frames of scene \"second\" (2 objects, 1 s)"), std::string::npos)
        << "30 frames at 30 per second are 1 s of game time\n"
        << r.output;
    r = railcab(run + "--frames 1", data.path());
    EXPECT_NE(r.output.find("of scene \"first\""), std::string::npos) << "the first scene of the build list by default\n"
                                                                       << r.output;
    // Indexes start at 0, so 2 is the first one past the end of a list of two. The command line
    // itself is well formed, hence exit code 1 and not 2.
    r = railcab(run + "--scene 2 --frames 1", data.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("there is no scene 2 (the build list has 2)"), std::string::npos) << r.output;
}

TEST_F(RailcabTest, ScreenshotOfAHeadlessRun) {
    const auto shot = data.path() / "shot.png";
    Result r = railcab("--assets '" RAILCAB_ASSETS "' --headless --scene demo --frames 3 --screenshot '" + shot.string() + "'",
                       data.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    std::ifstream png(shot, std::ios::binary);
    char magic[4] = {};
    png.read(magic, 4);
    // The first byte of a PNG file is 0x89, not a letter, so the comparison starts at the second.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << r.output;
}

TEST_F(RailcabTest, BrokenSceneFileRefusesToLoadWithTheMessage) {
    writeScene("broken", R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "NoSuchType"}]}]})");
    Result r = railcab("--assets '" + assets.path().string() + "' --headless --scene broken --frames 10", data.path());
    EXPECT_NE(r.exitCode, 0);
    // The message has to lead to the exact spot: the file, the object's id and the path of the
    // field, with the component's index counted from 0.
    EXPECT_NE(r.output.find("broken.scene.json: object \"cab\", field \"components[0].type\": unknown component type \"NoSuchType\""),
              std::string::npos)
        << r.output;
}

TEST_F(RailcabTest, MalformedSceneFileNamesLineAndColumn) {
    writeScene("garbled", "{\"format\": 1, \"objects\": [\n  {\"id\": \"cab\",}\n]}");
    Result r = railcab("--assets '" + assets.path().string() + "' --headless --scene garbled --frames 1", data.path());
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("garbled.scene.json: malformed JSON: parse error at line 2"), std::string::npos) << r.output;
}

// Whatever is wrong with a scene the game is asked to start, or with a file it uses, the game exits with 1 and
// the message naming the file at fault; nothing crashes.
TEST_F(RailcabTest, HostileScenesExitOneNamingTheFileAtFault) {
    // Unlike writeScene(), this writes anywhere below the assets folder, creating the folders on
    // the way, so that prefabs and meshes can be broken too.
    auto write = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories((assets.path() / path).parent_path());
        std::ofstream(assets.path() / path) << text;
    };
    // 1e400 is correct JSON in form but beyond the largest double, about 1.8e308, so the parser
    // reports an overflow instead of a syntax error.
    write("prefabs/cab.prefab.json", R"({"format": 1, "objects": [{"id": "cab", "layer": 1e400}]})");
    // 2^64 / 12 + 1 positions of 12 bytes: the end of the last wraps round to byte 8 of the buffer.
    write("meshes/wrap.gltf", R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
        "buffers": [{"byteLength": 12, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAA"}],
        "bufferViews": [{"buffer": 0, "byteLength": 12}],
        "accessors": [{"bufferView": 0, "componentType": 5126, "count": 1537228672809129302, "type": "VEC3"}]})");
    const struct {
        const char* scene;
        const char* text;
        // The last two fragments stop at "(used by " because the text after it depends on the
        // temporary folder.
        const char* message;  // after the assets folder
    } cases[] = {
        {"huge-number", R"({"format": 1, "objects": [{"id": "cab", "position": [0, 1e400, 0]}]})",
         "/scenes/huge-number.scene.json: malformed JSON: number overflow parsing '1e400'"},
        {"broken-template",
         R"({"format": 1, "objects": [{"id": "yard", "components": [{"type": "TrainGenerationAdvance", "fields": {"_allEngineList": ["prefabs/cab.prefab.json"]}}]}]})",
         "prefabs/cab.prefab.json: malformed JSON: number overflow parsing '1e400' (used by "},
        {"wrapping-mesh", R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "MeshFilter", "fields": {"mesh": "meshes/wrap.gltf"}}]}]})",
         "meshes/wrap.gltf: accessor 0: 1537228672809129302 elements from offset 0 do not fit buffer view 0 (used by "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        writeScene(c.scene, c.text);
        Result r = railcab("--assets '" + assets.path().string() + "' --headless --frames 1 --scene " + c.scene, data.path());
        // Exactly 1 and not merely nonzero, since a crash also gives a nonzero code.
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // When a prefab or mesh is at fault, the scene that led to it must be named as well, or
        // the author could not tell where the bad file is used.
        EXPECT_NE(r.output.find(std::string(c.scene) + ".scene.json"), std::string::npos) << r.output;
    }
}

TEST_F(RailcabTest, MissingSceneIsAnError) {
    Result r = railcab("--assets '" RAILCAB_ASSETS "' --headless --scene nowhere --frames 1", data.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("scenes/nowhere.scene.json\" not found"), std::string::npos) << r.output;
}

TEST_F(RailcabTest, BadCommandLinesPrintUsageAndExitTwo) {
    // Among the cases are options without their value, numbers out of range, a value given to a
    // plain switch, downloads with the name missing or without --headless, and scripted input with
    // no frame, frame 0 or a range that runs backwards. The quotes in some of them are for the
    // shell: '' reaches the program as an empty argument.
    const char* cases[] = {"--bogus", "--frames", "--frames -1", "--fps 0", "--seed x", "--log-level loud", "--headless=1",
                           "--scene ''", "--headless --download route", "--headless --download train wdp_engine",
                           "--download route mtoa_route", "--input P", "--input P@0", "--input 'W@9-3'", "--input Mouse@3",
                           "--input Tap:@3", "--input Tap:Pause_Button@0", "--input ''", "--window 1280", "--window 100x100", "--window 1920x"};
    for (const char* args : cases) {
        Result r = railcab(args, data.path());
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("usage: railcab"), std::string::npos) << args;
    }
}

TEST_F(RailcabTest, DownloadCommandSavesEachKindFromTheContentServer) {
    content_test::ServerProcess server;
    // An empty address means the server did not start; stopping here avoids a string of misleading
    // download failures.
    ASSERT_FALSE(server.address().empty());
    struct Case {
        const char* kind;
        const char* name;
        const char* file;
        // The wording differs between the kinds, down to the capitals, so each case carries its
        // own.
        const char* done;  // the last status, as the journey screen's download rows show it
    } cases[] = {{"route", "mtoa_route", "AllRoute/mtoa_route.assetBundles", "COMPLETE"},
                 {"locomotive", "wdm3a_engine", "AllLoco/wdm3a_engine.assetBundles", "Complete"},
                 {"coach", "garibrath_coach", "AllCoach/garibrath_coach.assetBundles", "Completed"}};
    for (const Case& c : cases) {
        Result r = railcab("--assets '" RAILCAB_ASSETS "' --headless --content-server " + server.address() + " --download " +
                               c.kind + " " + c.name,
                           data.path());
        EXPECT_EQ(r.exitCode, 0) << c.kind << "\n" << r.output;
        EXPECT_NE(r.output.find("status: DOWNLOADING..."), std::string::npos) << r.output;
        // The two lines are searched as one text, so 100% must directly follow the final status.
        EXPECT_NE(r.output.find("status: " + std::string(c.done) + "\nrailcab: progress: 100%"), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("saved " + std::string(c.kind) + " \"" + c.name + "\""), std::string::npos) << r.output;
        EXPECT_TRUE(std::filesystem::exists(data.path() / c.file)) << c.file;
    }
    // One server serves all three cases, so its count adds up to one delivery for each.
    EXPECT_EQ(server.count("success callback: delivery"), 3u) << "each saved download reports its delivery";
}

TEST_F(RailcabTest, DownloadCommandExitsOneWhenNothingWasSaved) {
    content_test::ServerProcess server;
    struct Case {
        // Strings and not char pointers, because most of the arguments are put together from the
        // server's address at run time.
        std::string args, says;
    } cases[] = {
        {"--content-server " + server.address() + " --download route no_such_route", "status: RETRY"},
        {"--content-server " + server.address() + " --download locomotive element3", "not a downloadable model"},
        {"--content-server http://127.0.0.1:1 --download coach humsafar_coach", "Check your internet connection"},
        {"--download route mtoa_route", "no content server is set"},
    };
    for (const Case& c : cases) {
        Result r = railcab("--assets '" RAILCAB_ASSETS "' --headless " + c.args, data.path());
        EXPECT_EQ(r.exitCode, 1) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
    // A refused download must not leave an empty or partial file under the final name, where a
    // later run could take it for a cached route.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "AllRoute/no_such_route.assetBundles"));
}

// A cache that cannot take the file: the download ends as an interrupted one and what was cached stays.
TEST_F(RailcabTest, DownloadCommandOnAFullDiskOrAnUnusableCacheKeepsWhatWasThere) {
    content_test::ServerProcess server;
    const std::filesystem::path folder = data.path() / "AllRoute";
    const std::string before = "the route as it was cached before";
    struct Case {
        const char* name;
        // The size limit and the ignored signal are both inherited by programs the shell starts,
        // so they reach railcab. With the signal ignored, the oversized write returns an error,
        // whose text is the one searched for in the log.
        const char* shellPrefix;  // run before railcab, in the same shell
        std::filesystem::path occupied;  // written with `before` first
        const char* why;  // in the log
    } cases[] = {
        // Files may grow to 512 KiB, far short of the route; a write past that fails instead of ending the game.
        {"disk full", "ulimit -f 1024; trap '' XFSZ; ", folder / "mtoa_route.assetBundles", "File too large"},
        {"cache folder is a file", "", folder, "cannot create"},
    };
    for (const Case& c : cases) {
        // Removes a folder with its contents or a plain file alike, so either case can start from
        // nothing.
        std::filesystem::remove_all(folder);
        // In the second case the path of the folder itself must become a file, so no folder may be
        // made there.
        if (c.occupied != folder) std::filesystem::create_directories(folder);
        std::ofstream(c.occupied) << before;
        Result r = run(std::string(c.shellPrefix) + "'" + RAILCAB_EXE + "' --data-dir '" + data.path().string() +
                       "' --assets '" RAILCAB_ASSETS "' --headless --content-server " + server.address() +
                       " --download route mtoa_route 2>&1");
        EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.output;
        EXPECT_NE(r.output.find("status: RETRY"), std::string::npos) << c.name << "\n" << r.output;
        EXPECT_NE(r.output.find("error: Route download Interrupted"), std::string::npos) << c.name << "\n" << r.output;
        EXPECT_NE(r.output.find(c.why), std::string::npos) << c.name << "\n" << r.output;
        std::ifstream in(c.occupied);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before) << c.name << ": the cached file changed";
        if (c.occupied != folder) {
            // The one entry allowed is the earlier cached file; a second would be a partial
            // download left behind.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << c.name << ": a file was left";
        }
    }
    // The server must not be told of a delivery when the file could not be stored.
    EXPECT_EQ(server.count("success callback: delivery"), 0u);
}

TEST_F(RailcabTest, AContentServerAddressMustBeHttpsOrThisComputer) {
    Result r = railcab("--assets '" RAILCAB_ASSETS "' --headless --frames 1 --scene demo --content-server http://example.org",
                       data.path());
    // The address is well formed, so this is exit code 1 without the usage text, unlike the bad
    // command lines above.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("needs https"), std::string::npos) << r.output;
}

TEST_F(RailcabTest, HelpExitsZero) {
    Result r = railcab("--help", data.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.output.find("--content-server URL"), std::string::npos);
}

}  // namespace
