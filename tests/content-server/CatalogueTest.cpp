// The content server's catalogue: what it accepts, and the mistakes a route maker can make in it.
#include "tools/content-server/Catalogue.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/TempFolder.h"

using railcab::server::Catalogue;
using railcab::server::loadCatalogue;

namespace {

// Each test writes a catalogue text into a temporary folder, loads it through the content server's
// loader, and looks at the entries found or the message returned. The folder already holds one
// bundle file before a test starts, so an entry that names r.assetBundles refers to a file that
// exists. Accepted catalogues are probed by category and name, by identifier and by served file
// name; refused ones by a fragment of their message.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(dir.path() / "r.assetBundles") << "zip"; }
    // The temporary stream closes at the end of its statement, so the loader reads the complete
    // text. Opening it truncates the previous catalogue, which lets one test load many texts in
    // turn.
    bool load(const std::string& text, Catalogue& out, std::string& error) {
        std::ofstream(dir.path() / "catalogue.json") << text;
        return loadCatalogue(dir.path() / "catalogue.json", out, error);
    }
    engine::TempFolder dir;
};

}  // namespace

TEST_F(CatalogueTest, MapsCategoryAndNameToAFileAndADelivery) {
    Catalogue c;
    std::string error;
    ASSERT_TRUE(load(R"({"bundles": [
        {"category": "3", "name": "mtoa_route", "id": "r-1", "file": "r.assetBundles"},
        {"category": 1, "name": "wdp_engine", "id": "l-1", "url": "https://cdn.example.org/wdp.assetBundles"}]})",
                     c, error))
        << error;
    ASSERT_NE(c.find("3", "mtoa_route"), nullptr);
    // A relative file name is resolved against the folder of the catalogue.
    EXPECT_EQ(c.find("3", "mtoa_route")->file, dir.path() / "r.assetBundles");
    EXPECT_EQ(c.find("1", "wdp_engine")->url, "https://cdn.example.org/wdp.assetBundles") << "a number category is its text";
    EXPECT_EQ(c.find("1", "mtoa_route"), nullptr) << "the category counts";
    EXPECT_EQ(c.findById("l-1")->name, "wdp_engine");
    // The served name is built from the bundle's name, not from its file on disk:
    // mtoa_route.assetBundles finds the entry stored as r.assetBundles.
    EXPECT_EQ(c.findServedFile("mtoa_route.assetBundles")->id, "r-1");
    EXPECT_EQ(c.findServedFile("wdp_engine.assetBundles"), nullptr) << "served elsewhere";
}

TEST_F(CatalogueTest, RefusesMistakesWithAMessageNamingThem) {
    struct Case {
        const char* text;
        const char* says;
    } cases[] = {
        {"not json", "catalogue.json"},
        {R"({"bundle": []})", "no \"bundles\" list"},
        {R"({"bundles": [{"category": "3", "name": "a/b", "id": "1", "file": "r.assetBundles"}]})", "letters, digits"},
        {R"({"bundles": [{"category": "3", "name": "x", "file": "r.assetBundles"}]})", "needs a \"category\" and an \"id\""},
        {R"({"bundles": [{"category": "3", "name": "x", "id": "1"}]})", "needs a \"file\""},
        {R"({"bundles": [{"category": "3", "name": "x", "id": "1", "file": "missing.assetBundles"}]})", "no file"},
        {R"({"bundles": [{"category": "3", "name": "x", "id": "1", "url": "http://cdn.example.org/x"}]})", "needs https"},
        {R"({"bundleBase": "ftp://cdn.example.org", "bundles": []})", "bundleBase"},
        {R"({"bundles": [{"category": "3", "name": "x", "id": "1", "file": "r.assetBundles"},
                         {"category": "3", "name": "x", "id": "2", "file": "r.assetBundles"}]})", "listed twice"},
        {R"({"bundles": [{"category": "3", "name": "x", "id": "1", "file": "r.assetBundles"},
                         {"category": "2", "name": "y", "id": "1", "file": "r.assetBundles"}]})", "listed twice"},
    };
    // The two "listed twice" cases cover separate rules: the same category and name with different
    // identifiers, then the same identifier under different names.
    for (const Case& k : cases) {
        Catalogue c;
        std::string error;
        EXPECT_FALSE(load(k.text, c, error)) << k.text;
        EXPECT_NE(error.find(k.says), std::string::npos) << k.text << "\n" << error;
    }
    // load() writes the file first, so an absent catalogue has to be tested by calling the loader
    // directly.
    Catalogue c;
    std::string error;
    EXPECT_FALSE(loadCatalogue(dir.path() / "nowhere.json", c, error));
    EXPECT_NE(error.find("cannot read the catalogue"), std::string::npos);
}

TEST_F(CatalogueTest, ABundleBaseServesFilesElsewhere) {
    Catalogue c;
    std::string error;
    ASSERT_TRUE(load(R"({"bundleBase": "https://cdn.example.org/railcab/", "bundles": [
        {"category": "2", "name": "humsafar_coach", "id": "c-1"}]})",
                     c, error))
        << error;
    // The trailing slash is dropped, so a "/" and a file name can be joined to the base without
    // doubling it. The entry also loads with neither "file" nor "url", which is refused when there
    // is no base.
    EXPECT_EQ(c.bundleBase, "https://cdn.example.org/railcab");
    EXPECT_TRUE(c.find("2", "humsafar_coach")->file.empty());
}
