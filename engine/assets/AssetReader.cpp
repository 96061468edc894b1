/*
 * Splits asset paths into steps and joins them again with forward slashes. normalise refuses
 * absolute paths and ".." steps, while siblingPath folds each ".." it can and keeps the rest in
 * its result, which normalise then refuses if given it.
 */
#include "engine/assets/AssetReader.h"

#include <vector>

namespace engine {

namespace {

std::vector<std::string> steps(const std::string& path) {
    std::vector<std::string> out;
    std::string step;
    // The added "/" ends the last step, so it is pushed by the same branch as the others:
    // "a//./b\c" gives a, b, c.
    for (char c : path + "/") {
        if (c != '/' && c != '\\') {
            step += c;
            continue;
        }
        if (!step.empty() && step != ".") out.push_back(step);
        step.clear();
    }
    return out;
}

std::string join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

bool isAbsolute(const std::string& path) {
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
    return path.size() >= 2 && path[1] == ':';  // "C:..." from an archive made elsewhere
}

}  // namespace

bool AssetReader::normalise(const std::string& path, std::string& out, std::string& error) {
    if (isAbsolute(path)) {
        error = "the asset path \"" + path + "\" is absolute; asset paths are relative to the assets folder";
        return false;
    }
    std::vector<std::string> parts = steps(path);
    for (const std::string& p : parts) {
        // Whole steps are compared, so "a..b" passes, but "a/../b" is refused although it would
        // stay inside.
        if (p == "..") {
            error = "the asset path \"" + path + "\" leads out of the assets folder (\"..\")";
            return false;
        }
    }
    if (parts.empty()) {
        error = "empty asset path";
        return false;
    }
    out = join(parts);
    return true;
}

std::string AssetReader::siblingPath(const std::string& file, const std::string& relative) {
    if (isAbsolute(relative)) return relative;
    std::vector<std::string> parts = steps(file);
    if (!parts.empty()) parts.pop_back();
    for (const std::string& p : steps(relative)) {
        // With nothing left to cancel, ".." is kept: "meshes/car.gltf" and "../../x.bin" give
        // "../x.bin".
        if (p == ".." && !parts.empty() && parts.back() != "..")
            parts.pop_back();
        else
            parts.push_back(p);
    }
    return join(parts);
}

}  // namespace engine
