/*
 * Reads the server's JSON list of bundles into a Catalogue and answers lookups in it. Loading runs
 * from loadCatalogue, which reads the file and turns exceptions into an error text, through
 * parseCatalogue, which checks the list as a whole, to readEntry, which checks one entry. The
 * first fault ends the load. The lookups are plain searches that return null when nothing matches.
 */
#include "tools/content-server/Catalogue.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/http/HttpRequest.h"
#include "game/content/BundleResponse.h"

namespace railcab::server {

namespace fs = std::filesystem;

// The pointer leads into the catalogue's own list, so it holds only while the catalogue lives and
// its entries stay unchanged. The same goes for the other two lookups.
const CatalogueEntry* Catalogue::find(const std::string& category, const std::string& name) const {
    for (const CatalogueEntry& e : entries)
        if (e.category == category && e.name == name) return &e;
    return nullptr;
}

const CatalogueEntry* Catalogue::findById(const std::string& id) const {
    for (const CatalogueEntry& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

// Matches the entry's name with the ending added, not the name of the file on disk, which may
// differ. Entries without a local file are passed over, since there is nothing to serve for them.
const CatalogueEntry* Catalogue::findServedFile(const std::string& fileName) const {
    for (const CatalogueEntry& e : entries)
        if (!e.file.empty() && e.name + ".assetBundles" == fileName) return &e;
    return nullptr;
}

namespace {

// A missing key gives an empty string, and the caller decides whether that is allowed. An integer
// is accepted and written out, so an id of 7 becomes "7"; anything else, null included, throws,
// and loadCatalogue turns that into its error text.
std::string text(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
    throw std::runtime_error(std::string("\"") + key + "\" must be text");
}

// The checks report through the error text, so it must be empty on entry or a good entry is
// refused. The flag elsewhere says that the catalogue has a bundleBase, in which case an entry may
// have neither a file nor a url.
bool readEntry(const nlohmann::json& j, const fs::path& folder, bool elsewhere, CatalogueEntry& e, std::string& error) {
    if (!j.is_object()) {
        error = "an entry is not an object";
        return false;
    }
    e.category = text(j, "category");
    e.name = text(j, "name");
    e.id = text(j, "id");
    e.url = text(j, "url");
    std::string file = text(j, "file");
    std::string label = "bundle \"" + e.name + "\"";
    if (e.category.empty() || e.id.empty()) error = label + " needs a \"category\" and an \"id\"";
    else if (!isPlainBundleName(e.name)) error = label + ": a name is letters, digits, _ and - only";
    else if (!e.url.empty() && !engine::isAllowedAddress(e.url, error)) error = label + ": " + error;
    else if (file.empty() && e.url.empty() && !elsewhere) error = label + " needs a \"file\" (or a \"url\")";
    if (!error.empty()) return false;
    if (!file.empty()) {
        // A relative path is taken from the catalogue's folder, not from the working directory.
        // The weak form accepts a path that does not exist, so a missing file gets the message
        // below and not an exception.
        e.file = fs::weakly_canonical(folder / file);
        if (!fs::is_regular_file(e.file)) {
            error = label + ": no file " + e.file.string();
            return false;
        }
    }
    return true;
}

bool parseCatalogue(const std::string& textOfFile, const fs::path& folder, Catalogue& out, std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(textOfFile);
    // Drops what an earlier load left behind. After a failure the catalogue may hold the entries
    // read up to that point, so the result counts only when the function returns true.
    out = {};
    out.bundleBase = text(doc, "bundleBase");
    while (!out.bundleBase.empty() && out.bundleBase.back() == '/') out.bundleBase.pop_back();
    if (!out.bundleBase.empty() && !engine::isAllowedAddress(out.bundleBase, error)) {
        error = "\"bundleBase\": " + error;
        return false;
    }
    auto bundles = doc.find("bundles");
    if (bundles == doc.end() || !bundles->is_array()) {
        error = "the catalogue has no \"bundles\" list";
        return false;
    }
    std::set<std::pair<std::string, std::string>> keys;
    std::set<std::string> ids;
    for (const nlohmann::json& j : *bundles) {
        CatalogueEntry e;
        if (!readEntry(j, folder, !out.bundleBase.empty(), e, error)) return false;
        // Two separate rules: the pair of category and name must be new, and so must the id. The
        // same name may thus appear in two categories as long as the ids differ.
        if (!keys.insert({e.category, e.name}).second || !ids.insert(e.id).second) {
            error = "bundle \"" + e.name + "\" is listed twice (same category and name, or same id)";
            return false;
        }
        out.entries.push_back(std::move(e));
    }
    return true;
}

}  // namespace

bool loadCatalogue(const fs::path& file, Catalogue& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the catalogue " + file.string();
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    bool ok = false;
    try {
        // Made absolute first because a bare file name has an empty parent path, which would leave
        // the entries' files without a folder to start from.
        ok = parseCatalogue(buffer.str(), fs::absolute(file).parent_path(), out, error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Puts the catalogue's path in front of faults from parsing and from exceptions alike; the
    // early return above already names the file.
    if (!ok) error = file.string() + ": " + error;
    return ok;
}

}  // namespace railcab::server
