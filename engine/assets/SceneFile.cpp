/*
 * Reads a scene from JSON text or a file, and writes one back as JSON. Reading parses the text,
 * checks the top-level keys and the format number, then hands the document to readObjects;
 * problems travel as exceptions until loadSceneFile turns them into a false return with a message.
 * Writing runs the other way: writeScene builds the document, pretty lays it out, and
 * writeSceneFile puts the text in place through a temporary file.
 */
#include "engine/assets/SceneFile.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

bool isFlat(const Json& list) {
    // An empty list counts as flat, so pretty prints it as [] on one line.
    for (const Json& e : list)
        if (e.is_structured()) return false;
    return true;
}

// nlohmann's indented form, except that lists of plain values ([x, y, z], ids) stay on one line.
void pretty(const Json& j, int indent, std::string& out) {
    const std::string pad(std::size_t(indent + 2), ' ');
    // Empty objects fall through to the final dump and come out as {}. With indent 0,
    // {"p":[1,2,3]} becomes an opening brace, a line indented by two holding "p": [1, 2, 3], and a
    // closing brace at column 0.
    if (j.is_object() && !j.empty()) {
        out += "{\n";
        bool first = true;
        for (const auto& [key, value] : j.items()) {
            // Dumping the key as a JSON value supplies its quotes and escapes.
            out += (first ? "" : ",\n") + pad + Json(key).dump() + ": ";
            pretty(value, indent + 2, out);
            first = false;
        }
        out += "\n" + std::string(std::size_t(indent), ' ') + "}";
    } else if (j.is_array() && !j.empty() && !isFlat(j)) {
        out += "[\n";
        for (std::size_t i = 0; i < j.size(); ++i) {
            out += (i ? ",\n" : "") + pad;
            pretty(j[i], indent + 2, out);
        }
        out += "\n" + std::string(std::size_t(indent), ' ') + "]";
    } else if (j.is_array()) {
        out += "[";
        for (std::size_t i = 0; i < j.size(); ++i) out += (i ? ", " : "") + j[i].dump();
        out += "]";
    } else {
        out += j.dump();
    }
}

}  // namespace

std::vector<Object*> readSceneText(Scene& scene, const std::string& text, const std::string& fileName,
                                   AssetResolver& assets, Object* parent) {
    Json doc;
    try {
        doc = parseDocument(text);
    } catch (const FieldError& e) {
        throw LoadError(fileName, "", "", e.what());
    }
    if (!doc.is_object()) throw LoadError(fileName, "", "", "expected {\"format\": 1, \"objects\": [...]}");
    // A misspelt key is thus an error instead of being silently ignored.
    for (const auto& [key, value] : doc.items())
        if (key != "format" && key != "objects") throw LoadError(fileName, "", key, "unknown key of a scene file");
    auto format = doc.find("format");
    // The number must be stored as an integer: 1.0 is refused even where 1 would pass.
    if (format == doc.end() || !format->is_number_integer() || *format != kSceneFormat)
        throw LoadError(fileName, "", "format", "unsupported format " + (format == doc.end() ? "(none given)" : format->dump()) +
                                                    "; this build reads format " + std::to_string(kSceneFormat));
    ReadContext ctx;
    ctx.assets = &assets;
    try {
        return readObjects(scene, doc, ctx, parent);
    } catch (const LoadError& e) {
        // readObjects is not given the file name, so it is added here on the way out.
        throw e.inFile(fileName);
    }
}

bool loadSceneFile(Scene& scene, const std::filesystem::path& file, AssetResolver& assets, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read (missing or not permitted)";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The boundary of a scene's reading: whatever it throws, the caller gets the message naming the file.
    try {
        readSceneText(scene, text.str(), file.string(), assets);
    } catch (...) {
        error = loadErrorInFlight(file.string()).what();
        return false;
    }
    return true;
}

std::string sceneText(const Scene& scene) {
    WriteContext ctx;
    Json doc = writeScene(scene, ctx);
    doc["format"] = kSceneFormat;
    std::string text;
    pretty(doc, 0, text);
    return text + "\n";
}

bool writeSceneFile(const Scene& scene, const std::filesystem::path& file, std::string& error) {
    std::filesystem::path temp = file;
    temp += ".tmp-" + std::to_string(getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << sceneText(scene);
        // This also catches a failed open, since the stream then stays in its failed state through
        // the write.
        if (!out.flush()) {
            error = file.string() + ": cannot be written";
            return false;
        }
    }
    // The block above has closed the stream, so the whole text is handed over before the rename.
    // The temporary file sits in the target's folder, which lets the rename replace the old scene
    // in one step.
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        // The message is built before the clean-up because remove overwrites ec.
        error = file.string() + ": cannot be written: " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
