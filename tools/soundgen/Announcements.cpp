/*
 * Makes one announcement clip by running espeak-ng as a child process, reading its WAV file back,
 * and filtering, echoing and mixing the speech over a chime. speak runs the steps in order and is
 * the only entry; the two helpers report failure through `error`.
 */
#include "tools/soundgen/Announcements.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioDecoder.h"

// POSIX leaves this declaration to the program; the child gets our environment through it.
extern char** environ;

namespace soundgen {
namespace {

constexpr const char* kVoice = "en-gb+f3";
constexpr double kVoiceStarts = 1.35;  // s into the clip, as the chime dies away

// Runs espeak-ng with the text as one argument (no shell in between: a station name is only ever text).
bool runEspeak(const std::string& text, const std::filesystem::path& wav, std::string& error) {
    const std::string file = wav.string();
    std::vector<std::string> args = {"espeak-ng", "-v", kVoice, "-s", "148", "-p", "50", "-w", file, text};
    std::vector<char*> argv;
    // argv only points into the strings of `args`, so `args` must not change or go away before the
    // spawn. The list must end in a null pointer.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH and returns the error code itself, so `rc`, not errno, goes to
    // strerror.
    if (int rc = posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ); rc != 0) {
        error = std::string("cannot run espeak-ng (scripts/install-deps.sh installs it): ") + std::strerror(rc);
        return false;
    }
    int status = 0;
    // The exit status means something only after WIFEXITED; a child killed by a signal counts as
    // failed too.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "espeak-ng failed on \"" + text + "\"";
        return false;
    }
    return true;
}

bool readSpeech(const std::filesystem::path& wav, engine::PcmSamples& pcm, std::string& error) {
    std::ifstream in(wav, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!engine::AudioDecoder::decode(bytes, pcm, error)) {
        error = wav.string() + ": " + error;
        return false;
    }
    return true;
}

}  // namespace

bool speak(const std::string& role, const std::string& text, const std::filesystem::path& scratch, Clip& out,
           std::string& error) {
    engine::PcmSamples pcm;
    const bool ok = runEspeak(text, scratch, error) && readSpeech(scratch, pcm, error);
    std::error_code ec;
    // Removed before `ok` is looked at, so a failed run leaves no scratch file either.
    std::filesystem::remove(scratch, ec);
    if (!ok) return false;
    const int rate = pcm.sampleRate;
    Samples voice;
    // Keeps the first channel only: with two channels it takes samples 0, 2, 4 and so on, scaled
    // from 16 bits to -1..1.
    for (std::size_t i = 0; i < pcm.data.size(); i += std::size_t(pcm.channels)) voice.push_back(pcm.data[i] / 32768.f);
    // The loudspeaker: nothing below 300 Hz or above 3.6 kHz, and the roof's echo 90 and 210 ms later.
    Biquad low = Biquad::highPass(300, 0.7, rate), high = Biquad::lowPass(3600, 0.7, rate);
    for (float& v : voice) v = high(low(v));
    // Half a second of silence gives the later echo, at 0.21 s, room to die away.
    voice.resize(voice.size() + std::size_t(frames(0.5, rate)), 0.f);
    // Echoes are taken from this copy, so the second does not repeat the first. Each is cut by its
    // delay to end with the voice: of 2.5 s, the 0.21 s echo uses the first 2.29 s.
    Samples dry = voice;
    for (auto [delay, gain] : {std::pair{0.09, 0.22f}, std::pair{0.21, 0.1f}})
        mixInto(voice, Samples(dry.begin(), dry.end() - std::ptrdiff_t(frames(delay, rate))), frames(delay, rate), gain);
    voice.resize(dry.size());
    // Levelled before mixing, so that the voice stands in the same proportion to the chime
    // whatever the text.
    normalise(voice, 0.8f);
    Samples clip = announcementChime(rate);
    mixInto(clip, voice, frames(kVoiceStarts, rate));
    fadeOut(clip, 0.05, rate);
    normalise(clip, 0.85f);
    out = {role, {clip}, rate, false, "chime (G5 E5 C5), then \"" + text + "\" spoken by espeak-ng (" + kVoice +
                                           "), band-passed 300-3600 Hz with a station-roof echo"};
    return true;
}

}  // namespace soundgen
