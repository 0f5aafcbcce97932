#pragma once
// WAV files: the clips a designer drops under assets/, and the game's own cache of the sounds
// it synthesizes. The cache is 16-bit PCM with an extra "dsum" chunk holding a checksum of the
// samples, so that a file cut short or scribbled over is noticed and made again.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/pcm_clip.hpp"

namespace dravio {

// Interleaved 16-bit samples, the form clips are kept in and handed to the output.
struct PcmData {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;
    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
    double seconds() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};

namespace wav {

// Reads a WAV file: PCM 8/16/24/32-bit or 32-bit float, mono or stereo (plain or extensible
// header). With `requireChecksum` the file must carry a matching "dsum" chunk (the cache).
// False with `error` set when the file is unreadable, truncated or of another kind.
bool read(const std::filesystem::path& file, PcmData& out, std::string& error, bool requireChecksum = false);
bool parse(const std::vector<uint8_t>& bytes, PcmData& out, std::string& error, bool requireChecksum = false);

// The same, as floats (checking a rendered mix for level and clipping).
bool readFloat(const std::filesystem::path& file, PcmClip& out, std::string& error);
bool parseFloat(const std::vector<uint8_t>& bytes, PcmClip& out, std::string& error);

// The bytes of a 16-bit PCM WAV with the checksum chunk.
std::vector<uint8_t> encode(const PcmData& pcm);

// Writes `bytes` to `file` through a temporary file in the same folder and a rename, so that
// readers (other processes included) see either the old file or the whole new one.
bool writeAtomically(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string& error);

// FNV-1a, 64 bit: the cache checksum and the short hash in cache file names.
uint64_t fnv1a(const void* data, size_t size, uint64_t seed = 0xcbf29ce484222325ull);

}  // namespace wav
}  // namespace dravio
