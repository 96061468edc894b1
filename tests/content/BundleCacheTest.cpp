// The bundle cache: its folders and listing, saving only whole and verified bundles (also when the saving
// process is killed at any moment), loading templates, and the route cache migration.
#include "game/content/BundleCache.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "engine/assets/AssetBundle.h"
#include "game/data/PrefKeys.h"
#include "tests/content/ContentFixture.h"

using namespace content_test;

namespace {

// A bundle holding the template `name` (one object) and `padding` bytes of noise beside it.
std::string makeBundle(const fs::path& dir, const std::string& name, const std::string& templateName,
                       std::size_t padding = 0) {
    // The prefab file is named after the bundle while its object is named after the template, so
    // passing two different names builds a bundle that is intact but holds the wrong template.
    std::string prefab = R"({"format": 1, "objects": [{"id": ")" + templateName + R"("}]})";
    std::string noise(padding, '\0');
    // The fixed seed gives the same noise for the same padding on each run. Random bytes do not
    // compress, so the padding still adds its size if the bundle is packed.
    std::mt19937 random(7);
    for (char& c : noise) c = char(random());
    std::map<std::string, std::string> files{{name + ".prefab.json", prefab}};
    if (padding) files["noise.bin"] = noise;
    // The name joins all three inputs, for example wdp_engine-wdp_engine100.assetBundles, so
    // different bundles do not overwrite each other. Callers pass the data folder itself, which
    // keeps these files out of the cache folders that the tests list.
    fs::path file = dir / (name + "-" + templateName + std::to_string(padding) + ".assetBundles");
    std::string error;
    EXPECT_TRUE(engine::writeBundle(file, name, files, error)) << error;
    return readFile(file);
}

class BundleCacheTest : public ContentFixture {};

}  // namespace

TEST_F(BundleCacheTest, PathsAreTheDataFolderFollowedByTheFolderText) {
    EXPECT_EQ(BundleCache::filePath(BundleCache::kRouteFolder, "mtoa_route"),
              data.path().string() + "/AllRoute/mtoa_route.assetBundles");
    // The folder text ends with a slash, and later tests rely on that when they append a file name
    // directly.
    EXPECT_EQ(BundleCache::folderPath(BundleCache::kCoachFolder), data.path().string() + "/AllCoach/");
}

TEST_F(BundleCacheTest, ListsFilesWithTheirExtensionsAndFindsExactNames) {
    BundleCache::ensureFolder(BundleCache::kLocoFolder);
    for (const char* name : {"wdp_engine.assetBundles", "notes.txt", "wdp_engine.assetBundles.bak", "README"})
        std::ofstream(BundleCache::folderPath(BundleCache::kLocoFolder) + name) << "x";
    std::vector<BundleCache::FileEntry> files;
    std::string error;
    ASSERT_TRUE(BundleCache::list(BundleCache::kLocoFolder, files, error)) << error;
    // Directory order is unspecified, so the entries are compared through a map. The extension
    // starts at the last dot: wdp_engine.assetBundles.bak gives .bak, and README gives an empty
    // text.
    std::map<std::string, std::string> byName;
    for (const auto& f : files) byName[f.name] = f.extension;
    EXPECT_EQ(byName, (std::map<std::string, std::string>{{"wdp_engine.assetBundles", ".assetBundles"},
                                                          {"notes.txt", ".txt"},
                                                          {"wdp_engine.assetBundles.bak", ".bak"},
                                                          {"README", ""}}));
    EXPECT_TRUE(BundleCache::holds(BundleCache::kLocoFolder, "wdp_engine"));
    EXPECT_FALSE(BundleCache::holds(BundleCache::kLocoFolder, "WDP_engine")) << "names compare case by case";
    EXPECT_FALSE(BundleCache::holds(BundleCache::kLocoFolder, "wdm3a_engine"));
    EXPECT_FALSE(BundleCache::list(BundleCache::kRouteFolder, files, error)) << "a missing folder cannot be listed";
}

TEST_F(BundleCacheTest, SavesAVerifiedBundleAndReplacesTheOldOne) {
    std::string first = readFile(builtBundle("wdp_engine"));
    std::string error;
    // No ensureFolder call comes first, so save has to create the folder by itself.
    ASSERT_TRUE(BundleCache::save(BundleCache::kLocoFolder, "wdp_engine", first, error)) << error;
    EXPECT_EQ(readFile(BundleCache::filePath(BundleCache::kLocoFolder, "wdp_engine")), first);
    // The 100 bytes of padding make the second bundle differ from the first, so the comparison
    // below can tell a replacement from an untouched file.
    std::string second = makeBundle(data.path(), "wdp_engine", "wdp_engine", 100);
    ASSERT_TRUE(BundleCache::save(BundleCache::kLocoFolder, "wdp_engine", second, error)) << error;
    EXPECT_EQ(readFile(BundleCache::filePath(BundleCache::kLocoFolder, "wdp_engine")), second);
    // The listing includes temporary files, so this also shows that a finished save leaves none
    // behind.
    EXPECT_EQ(filesIn(BundleCache::kLocoFolder), std::vector<std::string>{"wdp_engine.assetBundles"});
}

TEST_F(BundleCacheTest, RefusesBytesThatAreNotTheNamedBundleAndKeepsTheOldFile) {
    const std::string good = readFile(builtBundle("wdp_engine"));
    std::string error;
    ASSERT_TRUE(BundleCache::save(BundleCache::kLocoFolder, "wdp_engine", good, error)) << error;
    std::string torn = good.substr(0, good.size() / 2);
    std::string flipped = good;
    // XOR with a non-zero value changes the byte whatever it was, and the length stays the same,
    // so a check of the size alone would miss it.
    flipped[flipped.size() / 3] ^= 0x5a;
    struct Case {
        const char* what;
        std::string name, bytes;
    } cases[] = {
        {"empty", "wdp_engine", ""},
        {"an html page", "wdp_engine", "<html><body>Not Found</body></html>"},
        {"half the file", "wdp_engine", torn},
        {"a damaged byte", "wdp_engine", flipped},
        {"another model's bundle", "wdp_engine", readFile(builtBundle("wdm3a_engine"))},
        {"a template of another name", "wdp_engine", makeBundle(data.path(), "wdp_engine", "wdm3a_engine")},
        {"a name that leaves the folder", "../wdp_engine", good},
    };
    for (const Case& c : cases) {
        // Without the clearing, the message of the previous case would satisfy the check that this
        // one reported an error.
        error.clear();
        EXPECT_FALSE(BundleCache::save(BundleCache::kLocoFolder, c.name, c.bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(readFile(BundleCache::filePath(BundleCache::kLocoFolder, "wdp_engine")), good) << c.what;
        EXPECT_EQ(filesIn(BundleCache::kLocoFolder), std::vector<std::string>{"wdp_engine.assetBundles"}) << c.what;
    }
    // This is where the "../" name would land, one level above the cache folder. The bundles that
    // makeBundle writes here have longer names and cannot be mistaken for it.
    EXPECT_FALSE(fs::exists(data.path() / "wdp_engine.assetBundles"));
}

TEST_F(BundleCacheTest, LoadsTheTemplateNamedLikeTheBundle) {
    // Copies the built file straight into the cache, so loading is tested without depending on
    // save.
    cache(BundleCache::kCoachFolder, "humsafar_coach");
    std::string error;
    auto prefab = BundleCache::loadTemplate(BundleCache::kCoachFolder, "humsafar_coach", error);
    ASSERT_TRUE(prefab) << error;
    ASSERT_FALSE(prefab->holder().roots().empty());
    EXPECT_EQ(prefab->holder().roots().front()->name(), "humsafar_coach");
    EXPECT_FALSE(BundleCache::loadTemplate(BundleCache::kCoachFolder, "garibrath_coach", error)) << "not cached";
    EXPECT_FALSE(error.empty());
}

TEST_F(BundleCacheTest, MigrationDeletesTheOldRouteOnceAndKeepsTheJourneyKey) {
    cache(BundleCache::kRouteFolder, "mtoa_route");
    Pref::set(Keys::routeDownloaded(9), 1);
    // The preference store is fresh, so no version marker exists yet: the call deletes the route,
    // writes the marker and reports true.
    EXPECT_TRUE(BundleCache::migrateRouteCache());
    EXPECT_FALSE(BundleCache::holds(BundleCache::kRouteFolder, "mtoa_route"));
    EXPECT_FLOAT_EQ(Pref::get(Keys::ROUTE_VERSION), 1.0f);
    EXPECT_EQ(Pref::get(Keys::routeDownloaded(9)), 1) << "the key stays; the missing file makes it count as absent";
    // The route is put back so that a second deletion would show.
    cache(BundleCache::kRouteFolder, "mtoa_route");
    EXPECT_FALSE(BundleCache::migrateRouteCache()) << "once the marker is there nothing is deleted";
    EXPECT_TRUE(BundleCache::holds(BundleCache::kRouteFolder, "mtoa_route"));
}

TEST_F(BundleCacheTest, EnsuringAFolderClearsWhatAKilledSaveLeft) {
    BundleCache::ensureFolder(BundleCache::kRouteFolder);
    std::string folder = BundleCache::folderPath(BundleCache::kRouteFolder);
    // Imitates the temporary file of an interrupted save: a leading dot, the target name, and a
    // suffix after .partial-.
    std::ofstream(folder + ".mtoa_route.assetBundles.partial-Ab12Cd") << "half";
    std::ofstream(folder + "keep.txt") << "mine";
    std::vector<BundleCache::FileEntry> files;
    std::string error;
    ASSERT_TRUE(BundleCache::list(BundleCache::kRouteFolder, files, error));
    EXPECT_EQ(files.size(), 1u) << "a save in progress is not a cached file";
    // This second call does the clearing; the first one only had to create the folder. Files
    // without the temporary name pattern, such as keep.txt, survive it.
    BundleCache::ensureFolder(BundleCache::kRouteFolder);
    EXPECT_EQ(filesIn(BundleCache::kRouteFolder), std::vector<std::string>{"keep.txt"});
}

// A process saving the route over and over is killed at random moments: the cached file is always one of the
// two whole bundles (or absent before the first save), never a torn one.
TEST_F(BundleCacheTest, AKillAtAnyMomentLeavesTheOldFileOrTheNewOneNeverATornOne) {
    const fs::path a = builtBundle("mtoa_route");
    const std::string bytesA = readFile(a);
    // 3 << 20 is 3,145,728 bytes of padding. A large file takes longer to write, which raises the
    // chance that a kill lands in the middle of a save.
    const std::string bytesB = makeBundle(data.path(), "mtoa_route", "mtoa_route", 3 << 20);
    const fs::path b = data.path() / "b.assetBundles";
    std::ofstream(b, std::ios::binary) << bytesB;
    // This has to be the path the child saves to, which it derives from the same data folder and
    // its own route constants. If the two differed, no round would find a file and the last count
    // would fail.
    const fs::path target = BundleCache::filePath(BundleCache::kRouteFolder, "mtoa_route");
    // Starts the child; with `waitForSave` returns only once it has saved the first time.
    auto startChild = [&](bool waitForSave) {
        int out[2];
        EXPECT_EQ(::pipe(out), 0);
        pid_t child = ::fork();
        // The child's standard output becomes the pipe, where it prints a line after each save.
        // _exit is reached only if execl fails, and it leaves without running the test program's
        // own exit handlers.
        if (child == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::execl(CACHE_CHILD, CACHE_CHILD, data.path().c_str(), a.c_str(), b.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        char c;
        // Blocks until the first byte of the first "saved" line. The parent has closed its own
        // write end, so a child that dies early makes read return 0 instead of hanging the test.
        if (waitForSave && ::read(out[0], &c, 1) != 1) ADD_FAILURE() << "the child never saved";
        ::close(out[0]);  // the child's later lines go nowhere (it ignores the broken pipe: it is killed first)
        return child;
    };
    // Inside the lambda the leading :: selects the system call, as the lambda has the same name. A
    // child that has already ended stays a zombie until waitpid, so its process id cannot have
    // been reused.
    auto kill = [](pid_t child) {
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // False when the child exited by itself, for example with 1 after a failed save or 127
        // after a failed exec.
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    };
    // How long the child takes to start and save once on this machine (much longer under the sanitizers).
    auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(kill(startChild(true)));
    const auto firstSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    // Removes the file of the timing run, so the rounds begin with an empty target.
    fs::remove(target);

    std::mt19937 random(2024);
    int found = 0;
    for (int round = 0; round < 30; ++round) {
        pid_t child = startChild(false);
        // The delay scales with the measured time: if the first save took 20 ms, kills fall
        // between 0 and 60 ms, which covers the start-up as well as several saves.
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, 3 * firstSave.count())(random)));
        ASSERT_TRUE(kill(child)) << "round " << round << ": the child ended on its own";
        // A missing file means that no save has completed yet. Nothing removes the target between
        // rounds, so later rounds start from the file an earlier one left.
        if (!fs::exists(target)) continue;
        std::string now = readFile(target);
        // Compared with == inside ASSERT_TRUE so that a failure prints the size and not megabytes
        // of bundle bytes.
        ASSERT_TRUE(now == bytesA || now == bytesB) << "round " << round << ": a torn file of " << now.size() << " bytes";
        std::string error;
        ASSERT_TRUE(engine::AssetBundle::verifyFile(target, "mtoa_route", error)) << error;
        ++found;
    }
    EXPECT_GT(found, 0) << "no save ever completed; the test proved nothing";
    // Killed rounds may leave partial files, and this call has to sweep them while keeping the
    // bundle.
    BundleCache::ensureFolder(BundleCache::kRouteFolder);
    EXPECT_EQ(filesIn(BundleCache::kRouteFolder), std::vector<std::string>{"mtoa_route.assetBundles"});
}
