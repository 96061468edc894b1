#pragma once
// The content server's catalogue: which bundle the server hands out for a (category, bundle name) request,
// the delivery identifier it answers with, and where the file is. A JSON file:
//
//   {
//     "bundleBase": "",          optional: base address the bundle files are served from (an https CDN);
//                                 empty or missing: this server serves them itself, at /bundles/NAME.assetBundles
//     "bundles": [
//       {"category": "3", "name": "mtoa_route", "id": "route-mtoa-1", "file": "../bundles/mtoa_route.assetBundles"},
//       {"category": "1", "name": "wdp_engine", "id": "loco-wdp-1", "url": "https://cdn.example.org/wdp.assetBundles"}
//     ]
//   }
//
// "file" is relative to the catalogue (needed unless the bundle's address is elsewhere: "url" or
// "bundleBase"); "url" gives one bundle's address outright. Categories: "1" locomotive, "2" coach set,
// "3" route.
#include <filesystem>
#include <string>
#include <vector>

namespace railcab::server {

struct CatalogueEntry {
    std::string category;
    std::string name;
    std::string id;
    std::filesystem::path file;  // absolute; empty when the file is served elsewhere
    std::string url;             // set when the entry names its own address
};

struct Catalogue {
    std::string bundleBase;
    std::vector<CatalogueEntry> entries;

    const CatalogueEntry* find(const std::string& category, const std::string& name) const;
    const CatalogueEntry* findById(const std::string& id) const;
    // The entry whose file this server serves under NAME.assetBundles.
    const CatalogueEntry* findServedFile(const std::string& fileName) const;
};

// Reads and checks the catalogue: plain bundle names, unique (category, name) pairs and identifiers, files
// that exist, https addresses (http only to this computer). False with `error` naming the entry.
bool loadCatalogue(const std::filesystem::path& file, Catalogue& out, std::string& error);

}  // namespace railcab::server
