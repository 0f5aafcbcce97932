/*
 * Turns WAV bytes into 16-bit or float samples, and 16-bit samples into WAV bytes with an added
 * "dsum" chunk that holds a checksum. Both parsers first call findChunks(), which rejects formats
 * the sample code cannot handle and leaves pointers into the caller's bytes. encode() and
 * checksum() must hash the same bytes in the same order, or files written here fail when read with
 * requireChecksum. Failures return false with the reason in `error`.
 */
#include "engine/audio/wav_file.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/files/file_io.hpp"

namespace dravio::wav {

namespace fs = std::filesystem;

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Building numbers byte by byte works at unaligned addresses and on any host byte order.
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint64_t u64(const uint8_t* p) { return uint64_t(u32(p)) | (uint64_t(u32(p + 4)) << 32); }

void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void put64(std::vector<uint8_t>& b, uint64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void putId(std::vector<uint8_t>& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(id[i]));
}

// The pointers refer to the byte vector given to findChunks(), which must outlive this and stay
// unchanged.
struct Layout {
    uint16_t format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    const uint8_t* fmt = nullptr;
    size_t fmtSize = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    bool hasSum = false;
    uint64_t sum = 0;
};

bool findChunks(const std::vector<uint8_t>& bytes, Layout& l, std::string& error) {
    // The length test comes first so the comparisons stay inside the buffer. The comma form used
    // throughout stores the message and returns false.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return error = "not a WAV file (no RIFF/WAVE header)", false;
    size_t pos = 12;
    // Needs room for a whole 8-byte chunk header, which also guarantees that the subtraction below
    // cannot wrap.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* id = bytes.data() + pos;
        const size_t size = u32(id + 4);
        const size_t body = pos + 8;
        if (size > bytes.size() - body) {
            // A data chunk that runs past the end is a file cut short.
            return error = "truncated: the '" + std::string(reinterpret_cast<const char*>(id), 4) + "' chunk claims " +
                           std::to_string(size) + " bytes, " + std::to_string(bytes.size() - body) + " are there",
                   false;
        }
        // Unknown chunks are skipped, and if a chunk occurs twice the last one counts.
        if (std::memcmp(id, "fmt ", 4) == 0) {
            l.fmt = bytes.data() + body;
            l.fmtSize = size;
        } else if (std::memcmp(id, "data", 4) == 0) {
            l.data = bytes.data() + body;
            l.dataSize = size;
        } else if (std::memcmp(id, "dsum", 4) == 0 && size == 8) {
            l.hasSum = true;
            l.sum = u64(bytes.data() + body);
        }
        // Chunks start at even offsets: a 5-byte body at 20 is followed by a pad byte, and the
        // next header is at 26.
        pos = body + size + (size & 1);
    }
    // The fields read below reach up to byte 16 of the chunk.
    if (!l.fmt || l.fmtSize < 16) return error = "no format chunk", false;
    if (!l.data) return error = "no data chunk", false;
    l.format = u16(l.fmt);
    l.channels = u16(l.fmt + 2);
    l.sampleRate = int(u32(l.fmt + 4));
    l.bits = u16(l.fmt + 14);
    // The extensible form keeps the real format code further in, so it is swapped in before the
    // format is checked.
    if (l.format == kFormatExtensible) {
        if (l.fmtSize < 40) return error = "extensible format chunk too short", false;
        l.format = u16(l.fmt + 24);  // first two bytes of the sub-format GUID
    }
    if (l.channels < 1 || l.channels > 2)
        return error = std::to_string(l.channels) + " channels (only mono and stereo are played)", false;
    // A huge unsigned rate turns negative in the int and is refused here too.
    if (l.sampleRate < 4000 || l.sampleRate > 192000)
        return error = "sample rate " + std::to_string(l.sampleRate), false;
    // Past this check a sample is 1 to 4 whole bytes, so the later divisions by its width cannot
    // divide by zero.
    const bool pcmOk = l.format == kFormatPcm && (l.bits == 8 || l.bits == 16 || l.bits == 24 || l.bits == 32);
    const bool floatOk = l.format == kFormatFloat && l.bits == 32;
    if (!pcmOk && !floatOk)
        return error = "unsupported sample format " + std::to_string(l.format) + " with " + std::to_string(l.bits) +
                       " bits",
               false;
    return true;
}

// The hash of the format fields seeds that of the samples, so a changed rate or channel count is
// noticed as well as changed audio.
uint64_t checksum(const Layout& l) { return fnv1a(l.data, l.dataSize, fnv1a(l.fmt, 16)); }

// Sample i of the data chunk as a float in -1..1.
float sampleAt(const Layout& l, size_t i) {
    const uint8_t* p = l.data + i * size_t(l.bits / 8);
    if (l.format == kFormatFloat) {
        float f;
        // Copied because the sample may not be aligned for a float.
        std::memcpy(&f, p, 4);
        return std::isfinite(f) ? f : 0.f;
    }
    switch (l.bits) {
        // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives about
        // 0.992.
        case 8: return (float(p[0]) - 128.f) / 128.f;
        case 16: return float(int16_t(u16(p))) / 32768.f;
        case 24: {
            // The three bytes go to the top of the word so that shifting back down extends the
            // sign: FF FF FF becomes -1, not 16777215.
            int32_t v = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
            return float(v) / 8388608.f;
        }
        default: return float(int32_t(u32(p))) / 2147483648.f;
    }
}

int16_t toInt16(float f) {
    // Scaling by 32767 keeps +1 within range, and -1 becomes -32767. A sample of 0.5 gives
    // 16383.5, rounded to 16384. NaN would pass the clamp, but sampleAt() has already made it 0.
    const float s = std::clamp(f, -1.f, 1.f) * 32767.f;
    return int16_t(std::lround(s));
}

// The longest sound file read, bytes: minutes of stereo at 48 kHz, far beyond any clip of the game.
constexpr size_t kMaxWavBytes = 64u << 20;

bool readBytes(const fs::path& file, std::vector<uint8_t>& bytes, std::string& error) {
    std::string text;
    switch (readFileLimited(file, kMaxWavBytes, text, error)) {
        case FileRead::Ok: break;
        case FileRead::Missing: return error = "cannot open the file", false;
        case FileRead::Refused: return false;
    }
    bytes.assign(text.begin(), text.end());
    return true;
}

}  // namespace

// Passing an earlier result as `h` continues that hash over another block; zero bytes return `h`
// unchanged. Changing the steps would invalidate the checksum of every file already written.
uint64_t fnv1a(const void* data, size_t size, uint64_t h) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

bool parse(const std::vector<uint8_t>& bytes, PcmData& out, std::string& error, bool requireChecksum) {
    Layout l;
    if (!findChunks(bytes, l, error)) return false;
    if (requireChecksum) {
        if (!l.hasSum) return error = "no checksum chunk", false;
        if (l.sum != checksum(l)) return error = "checksum mismatch (the samples were damaged)", false;
    }
    const size_t bytesPerFrame = size_t(l.bits / 8) * size_t(l.channels);
    // A 16-bit stereo frame is 4 bytes, so 10 bytes of data are refused.
    if (l.dataSize % bytesPerFrame != 0) return error = "data size is not a whole number of frames", false;
    const size_t n = l.dataSize / size_t(l.bits / 8);
    if (n == 0) return error = "no samples", false;
    // `out` is first touched here, after the last check, so a failed parse leaves it as it was.
    out.sampleRate = l.sampleRate;
    out.channels = l.channels;
    out.samples.resize(n);
    if (l.format == kFormatFloat) {
        for (size_t i = 0; i < n; ++i) out.samples[i] = toInt16(sampleAt(l, i));
    } else {
        // Whole-number formats keep their top 16 bits exactly.
        const size_t w = size_t(l.bits / 8);
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* p = l.data + i * w;
            switch (l.bits) {
                case 8: out.samples[i] = int16_t((int(p[0]) - 128) * 256); break;
                case 16: out.samples[i] = int16_t(u16(p)); break;
                // The low bytes come first, so skipping one byte of 24 bits, or two of 32, leaves
                // the top 16.
                case 24: out.samples[i] = int16_t(u16(p + 1)); break;
                default: out.samples[i] = int16_t(u16(p + 2)); break;
            }
        }
    }
    return true;
}

bool parseFloat(const std::vector<uint8_t>& bytes, PcmClip& out, std::string& error) {
    Layout l;
    if (!findChunks(bytes, l, error)) return false;
    const size_t n = l.dataSize / size_t(l.bits / 8);
    out.sampleRate = l.sampleRate;
    out.channels = l.channels;
    // Unlike parse(), this drops an incomplete last frame, so 7 stereo samples give 6, and it
    // accepts an empty data chunk.
    out.samples.resize(n - n % size_t(l.channels));
    for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = sampleAt(l, i);
    return true;
}

bool read(const fs::path& file, PcmData& out, std::string& error, bool requireChecksum) {
    std::vector<uint8_t> bytes;
    if (!readBytes(file, bytes, error)) return false;
    return parse(bytes, out, error, requireChecksum);
}

bool readFloat(const fs::path& file, PcmClip& out, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!readBytes(file, bytes, error)) return false;
    return parseFloat(bytes, out, error);
}

std::vector<uint8_t> encode(const PcmData& pcm) {
    const uint32_t dataBytes = uint32_t(pcm.samples.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes + 16);
    putId(b, "RIFF");
    // Counts everything after this field: 100 mono samples take 200 bytes, giving 4 + 24 + 208 +
    // 16 = 252 in a file of 260. The data size is even, so no pad byte is needed.
    put32(b, 4 + (8 + 16) + (8 + dataBytes) + (8 + 8));
    putId(b, "WAVE");
    putId(b, "fmt ");
    put32(b, 16);
    // Remembered as an offset, which stays valid if the vector moves its storage.
    const size_t fmtAt = b.size();
    put16(b, kFormatPcm);
    put16(b, uint16_t(pcm.channels));
    put32(b, uint32_t(pcm.sampleRate));
    // Bytes per second, then bytes per frame: 176400 and 4 for stereo at 44100 Hz.
    put32(b, uint32_t(pcm.sampleRate * pcm.channels * 2));
    put16(b, uint16_t(pcm.channels * 2));
    put16(b, 16);
    putId(b, "data");
    put32(b, dataBytes);
    const size_t dataAt = b.size();
    for (int16_t s : pcm.samples) put16(b, uint16_t(s));
    putId(b, "dsum");
    put32(b, 8);
    // Follows the order of checksum(): the 16 format bytes, then the samples.
    put64(b, fnv1a(b.data() + dataAt, dataBytes, fnv1a(b.data() + fmtAt, 16)));
    return b;
}

bool writeAtomically(const fs::path& file, const std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    // A folder that already exists is not an error.
    fs::create_directories(file.parent_path(), ec);
    if (ec) return error = "cannot make the folder " + file.parent_path().string() + ": " + ec.message(), false;
    // A temporary file unique per process and per write, renamed into place: parallel writers
    // never share one, and nothing is written through a link planted in the cache.
    return writeFileReplacing(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace dravio::wav
