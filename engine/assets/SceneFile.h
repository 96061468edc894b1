#pragma once
// Scene and prefab files (docs/scene-format.md): the document around the object list, and the messages that
// name the file, object id and field when a file cannot be read. A broken file never half-loads: the objects
// it created are removed again and the caller gets the message.
#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Serialization.h"

namespace engine {

// The format version written into every file and the only one read.
constexpr int kSceneFormat = 1;

// Reads a whole document (`text`, named `fileName` in messages) into `scene` under `parent`. Throws LoadError,
// malformed JSON included (with its line and column).
std::vector<Object*> readSceneText(Scene& scene, const std::string& text, const std::string& fileName,
                                   AssetResolver& assets, Object* parent = nullptr);

// Reads the file into `scene`. False with the message (file, object id, field) when it cannot be read.
bool loadSceneFile(Scene& scene, const std::filesystem::path& file, AssetResolver& assets, std::string& error);

// The document of every root of `scene`, with stable key and object order so that outputs diff cleanly.
std::string sceneText(const Scene& scene);
// Writes the document to `file` (through a temporary beside it). False with `error` set.
bool writeSceneFile(const Scene& scene, const std::filesystem::path& file, std::string& error);

}  // namespace engine
