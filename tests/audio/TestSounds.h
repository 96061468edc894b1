#pragma once
// Sound files made in code for the audio tests: WAV bytes of any layout and Ogg Vorbis through libvorbisenc.
#include <cstdint>
#include <string>
#include <vector>

namespace testsounds {

// Interleaved sine: every channel carries the same tone at `amplitude` (0..1).
std::vector<float> sine(float hz, float seconds, int channels, int rate, float amplitude = 0.5f);

struct WavLayout {
    int formatTag = 1;  // 1 PCM, 3 float, 0xFFFE extensible (sub-format PCM)
    int channels = 1;
    int rate = 22050;
    int bits = 16;
};
// A RIFF/WAVE file holding `samples` (-1..1, interleaved) in `layout`.
std::vector<std::uint8_t> wav(const std::vector<float>& samples, const WavLayout& layout);

// Little-endian RIFF pieces for hand-made broken files.
void putU16(std::vector<std::uint8_t>& out, unsigned v);
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v);
void putTag(std::vector<std::uint8_t>& out, const char* tag);

std::vector<std::uint8_t> oggVorbis(const std::vector<float>& samples, int channels, int rate);

// Zero crossings per second of the first channel divided by two: the tone's frequency in Hz.
float measuredFrequency(const std::vector<std::int16_t>& data, int channels, int rate);

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace testsounds
