#pragma once
// The readers of outside bytes as the fuzzers drive them: each target hands its input to the same reader the
// game (or the scene generator) uses, with the file name `name`, and says whether the input was accepted or
// refused with which message. A target never catches what its reader should not throw: an escaping exception,
// like a sanitizer report, is a finding. Where a reader accepts an input, the target also checks what the
// game relies on (a mesh's indices in range, a scene that writes and reads back) and aborts when it does not
// hold.
//
// The fuzz programs (fuzz/FuzzMain.cpp, `make fuzz`) and the regression corpus replay in tests/fuzz share this
// library, so a file that once crashed a fuzzer is read the very same way by `make test`.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace railcab::fuzz {

struct Outcome {
    bool accepted = false;
    std::string error;  // the reader's message when refused
};

using Read = Outcome (*)(std::span<const std::uint8_t> bytes, const std::string& name);

struct Target {
    const char* name;       // the fuzz program is fuzz_<name>, its corpora fuzz/regressions/<name>/
    const char* extension;  // the kind of file the input is read as, e.g. ".scene.json"
    Read read;
};

// Scene and template files through the type registry (every engine and game type), resolving asset paths
// against content/; the template is read without waking it.
Outcome readSceneFile(std::span<const std::uint8_t> bytes, const std::string& name);
// glTF (text) or GLB (binary, when the input starts with "glTF") meshes, buffers embedded.
Outcome readMeshFile(std::span<const std::uint8_t> bytes, const std::string& name);
// A bundle file as the game checks a download and then opens it from the cache: every template it holds,
// and what they use.
Outcome readBundleFile(std::span<const std::uint8_t> bytes, const std::string& name);
// A route description, then the line's geometry, track pieces and journey plans the scene generator builds.
Outcome readRouteFile(std::span<const std::uint8_t> bytes, const std::string& name);
// A sound clip (a WAV file, or Ogg Vorbis when the input starts with "OggS") through the asset loading
// boundary, as a scene or bundle that uses it has it loaded.
Outcome readAudioFile(std::span<const std::uint8_t> bytes, const std::string& name);
// The content server's answer to a bundle request. It is no file, so the target puts `name` before the
// parser's message.
Outcome readContentAnswer(std::span<const std::uint8_t> bytes, const std::string& name);

const std::vector<Target>& targets();

}  // namespace railcab::fuzz
