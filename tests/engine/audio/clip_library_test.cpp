// Loading clips: the on-disk cache of made sounds (kept, keyed by maker version, damaged files
// made again), designer WAVs under assets/, paths that cannot name an asset, makers that fail,
// and loads that never hold up the frame.
#include <gmock/gmock.h>

#include <fstream>

#include "../../platform/log_capture.hpp"
#include "audio_fixture.hpp"
#include "engine/audio/wav_file.hpp"

namespace dravio::test {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Exercises ClipLibrary with real files in a temporary cache directory and a tone maker that
// counts how often it is asked. A clip comes from a WAV under assets/, from the disk cache or from
// a maker, and the tests tell these apart by the clip's origin() and the call count. Libraries
// made within one test share the cache directory, the counter and the gate, so a second library
// stands for a relaunch of the game. Loads finish on worker threads, so a test waits for a clip,
// or for the whole library, before it looks at results.
class ClipLibraryTest : public AudioTest {
protected:
    // A library of its own over the tone maker, caching into `cache`.
    std::unique_ptr<ClipLibrary> library(int version = 1) {
        // Starts with nothing in memory; whatever an earlier library in the same test made can be
        // found only on disk. The version is registered together with the maker, and cached sounds
        // are keyed by it.
        auto lib = std::make_unique<ClipLibrary>(2);
        lib->setCacheDir(cache.path());
        lib->setProviders({{toneProvider(calls, gate), version}});
        return lib;
    }
    ClipHandle load(ClipLibrary& lib, const std::string& path) {
        ClipHandle c = lib.get(path);
        // wait() reports that loading has finished, not that it worked: it is true for a missing
        // clip too, so callers check ready() or missing() themselves.
        EXPECT_TRUE(c->wait(10)) << path;
        return c;
    }
    // Lists everything in the directory, so a leftover temporary file would raise the count as
    // well.
    std::vector<fs::path> cacheFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(cache.path())) out.push_back(e.path());
        return out;
    }
    testing::TempDir cache;
};

// On a nearly full disk the cache leaves the room to the saved progress: the sound is made and
// played, not written, and the log says why once.
TEST_F(ClipLibraryTest, ANearlyFullDiskGetsNoCacheFiles) {
    // The tones take 64 bytes per millisecond, so tone/300 needs 19200 bytes of samples and
    // tone/200 needs 12800; neither fits into the 1000 bytes above the reserve. The probe captures
    // this variable by reference, so the assignment further down changes what the library sees.
    uint64_t freeBytes = ClipLibrary::kDiskReserveBytes + 1000;  // less than a clip above the reserve
    auto lib = library();
    lib->setFreeSpaceProbe([&](const fs::path& dir) {
        EXPECT_EQ(dir, cache.path());
        return freeBytes;
    });
    dravio::testing::LogCapture log;
    EXPECT_TRUE(load(*lib, "tone/300")->ready());
    EXPECT_TRUE(load(*lib, "tone/200")->ready());
    EXPECT_TRUE(cacheFiles().empty());
    EXPECT_EQ(lib->stats().notCached, 2);
    size_t warnings = 0;
    for (auto& l : log.lines()) warnings += l.find("not cached so that the saved progress") != std::string::npos;
    // Two clips went uncached, but the warning comes once.
    EXPECT_EQ(warnings, 1u);

    freeBytes = ClipLibrary::kDiskReserveBytes + (1u << 20);  // room for the clip and the reserve
    EXPECT_TRUE(load(*lib, "tone/100")->ready());
    EXPECT_EQ(cacheFiles().size(), 1u);
}

TEST_F(ClipLibraryTest, MadeOnceThenReadFromTheCacheAcrossLaunches) {
    std::vector<int16_t> first;
    {
        // The inner scope ends the first library and its clip, so the relaunched one has to go to
        // disk.
        auto lib = library();
        ClipHandle c = load(*lib, "tone/300");
        ASSERT_TRUE(c->ready());
        EXPECT_EQ(c->origin(), "provider");
        EXPECT_NEAR(c->length(), 0.3, 1e-9);
        EXPECT_EQ(lib->get("tone/300"), c) << "one clip per path in memory";
        first = c->pcm().samples;
    }
    EXPECT_EQ(*calls, 1);
    ASSERT_EQ(cacheFiles().size(), 1u) << "no temporary files left behind";

    auto relaunched = library();
    ClipHandle again = load(*relaunched, "tone/300");
    EXPECT_EQ(again->origin(), "cache");
    EXPECT_EQ(again->pcm().samples, first);
    EXPECT_EQ(*calls, 1) << "the maker was not asked again";

    // The file written under version 1 no longer matches, so the maker is asked a second time
    // although that sound is on disk.
    auto newer = library(2);  // the maker's sounds changed
    EXPECT_EQ(load(*newer, "tone/300")->origin(), "provider");
    EXPECT_EQ(*calls, 2);
}

TEST_F(ClipLibraryTest, WarmingFillsTheDiskCacheOnly) {
    auto lib = library();
    // Three requests but one sound to make: the repeat finds the file already there and the path
    // with .. is refused.
    lib->warm({"tone/400", "tone/400", "../nope"});
    ASSERT_TRUE(lib->waitIdle(10));
    EXPECT_EQ(lib->stats().warmed, 1) << "a second warm finds the cache file there";
    EXPECT_EQ(*calls, 1);
    EXPECT_TRUE(fs::exists(lib->cacheFile("tone/400")));
    // If warming had kept the clip in memory, its origin would still read "provider"; "cache"
    // shows it was read back from disk.
    EXPECT_EQ(load(*lib, "tone/400")->origin(), "cache");
}

struct Damage {
    const char* name;
    // Edits the bytes of a good cache file in place, before they are written back.
    std::function<void(std::vector<uint8_t>&)> apply;
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class DamagedCache : public ClipLibraryTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCache, IsDiscardedWithAWarningAndMadeAgain) {
    fs::path file;
    {
        // This library is gone before the file is touched, so the next one has no copy in memory
        // and must read the damaged bytes.
        auto lib = library();
        load(*lib, "tone/200");
        file = lib->cacheFile("tone/200");
    }
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    GetParam().apply(bytes);
    // The stream is a temporary, closed at the end of the statement, so the damage is on disk
    // before the new library opens the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    testing::LogCapture logs;
    auto lib = library();
    ClipHandle c = load(*lib, "tone/200");
    EXPECT_TRUE(c->ready());
    EXPECT_EQ(c->origin(), "provider");
    EXPECT_EQ(lib->stats().corruptCache, 1);
    EXPECT_THAT(logs.lines(), ::testing::Contains(HasSubstr("damaged cache file")));
    PcmData remade;
    std::string err;
    EXPECT_TRUE(wav::read(file, remade, err, true)) << "rewritten whole: " << err;
}

// Each kind gets past a different simple check. SampleChanged flips one bit in the middle and
// leaves length and header alone, so only a check of the content finds it; NotAWav keeps the
// length but overwrites the header; ChecksumGone loses just the last 16 bytes. The names become
// part of the test names, so they must stay alphanumeric and unique.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedCache,
                         ::testing::Values(Damage{"CutShort", [](auto& b) { b.resize(b.size() / 2); }},
                                           Damage{"SampleChanged", [](auto& b) { b[b.size() / 2] ^= 0x40; }},
                                           Damage{"Empty", [](auto& b) { b.clear(); }},
                                           Damage{"NotAWav",
                                                  [](auto& b) { std::fill(b.begin(), b.end(), uint8_t('x')); }},
                                           Damage{"ChecksumGone", [](auto& b) { b.resize(b.size() - 16); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipLibraryTest, LoadingNeverWaitsForTheMaker) {
    auto lib = library();
    ClipHandle c = lib->get("gate/slow");  // the maker blocks until the gate opens
    EXPECT_EQ(c->status(), AudioClip::Status::Loading);
    // Waited for while the gate is still shut, so one blocked maker must not hold up the other
    // clips.
    ClipHandle quick = load(*lib, "tone/100");
    EXPECT_TRUE(quick->ready()) << "other clips go on past a slow one";
    gate->release();
    EXPECT_TRUE(c->wait(10));
    EXPECT_TRUE(c->ready());
}

TEST_F(ClipLibraryTest, DesignerWavUnderAssetsWins) {
    PcmData pcm;
    pcm.sampleRate = 22050;
    pcm.channels = 2;
    // Interleaved left and right: four values, two stereo frames.
    pcm.samples = {1000, -1000, 2000, -2000};
    std::string err;
    // The tone maker could make tone/300 as well, so origin "asset" and a call count of 0 show
    // that the file is looked for first.
    ASSERT_TRUE(wav::writeAtomically(assets.path() / "tone" / "300.wav", wav::encode(pcm), err)) << err;
    writeAsset("sounds/broken.wav", "RIFF....WAVEjunk");

    testing::LogCapture logs;
    auto lib = library();
    ClipHandle c = load(*lib, "tone/300");
    EXPECT_EQ(c->origin(), "asset");
    EXPECT_EQ(c->pcm().samples, pcm.samples);
    EXPECT_EQ(c->pcm().channels, 2);
    EXPECT_EQ(*calls, 0);

    // A WAV that is there but unreadable ends as a missing clip, with an error that names the
    // file.
    ClipHandle broken = load(*lib, "sounds/broken");
    EXPECT_TRUE(broken->missing());
    EXPECT_THAT(logs.errors(), ::testing::Contains(HasSubstr("assets/sounds/broken.wav cannot be played")));
}

TEST_F(ClipLibraryTest, ForeignWavFormatsAreRead) {
    // 8-bit unsigned mono and 32-bit float stereo, hand-built.
    auto header = [](uint16_t format, uint16_t channels, uint16_t bits, const std::vector<uint8_t>& data) {
        std::vector<uint8_t> b;
        // WAV numbers are little-endian, so the lowest byte goes first.
        auto p32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
        };
        auto p16 = [&](uint16_t v) {
            b.push_back(uint8_t(v));
            b.push_back(uint8_t(v >> 8));
        };
        auto id = [&](const char* s) {
            for (int i = 0; i < 4; ++i) b.push_back(uint8_t(s[i]));
        };
        id("RIFF");
        // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus the
        // data.
        p32(uint32_t(36 + data.size()));
        id("WAVE");
        id("fmt ");
        p32(16);
        p16(format);
        p16(channels);
        p32(8000);
        // Bytes per second, then bytes per frame: 32-bit stereo gives 8000 * 2 * 32 / 8 = 64000
        // and 2 * 32 / 8 = 8.
        p32(8000u * channels * bits / 8);
        p16(uint16_t(channels * bits / 8));
        p16(bits);
        id("data");
        p32(uint32_t(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        return b;
    };
    PcmData out;
    std::string err;
    // Format 1 is integer PCM. Unsigned 8-bit is centred on 128 and scaled by 256: 255 becomes 127
    // * 256 = 32512, and 0 becomes -128 * 256 = -32768.
    ASSERT_TRUE(wav::parse(header(1, 1, 8, {128, 255, 0}), out, err)) << err;
    EXPECT_THAT(out.samples, ::testing::ElementsAre(0, 32512, -32768));

    std::vector<uint8_t> floats(16);
    const float f[4] = {0.5f, -0.5f, 1.5f, -1.f};
    std::memcpy(floats.data(), f, 16);
    // Format 3 is IEEE float, scaled by 32767 and rounded: 0.5 gives 16383.5, hence 16384. 1.5 is
    // clamped to 1 first, and -1 gives -32767, not -32768.
    ASSERT_TRUE(wav::parse(header(3, 2, 32, floats), out, err)) << err;
    EXPECT_EQ(out.channels, 2);
    EXPECT_THAT(out.samples, ::testing::ElementsAre(16384, -16384, 32767, -32767)) << "over-loud samples clamp";

    // Twelve bytes make one whole 16-bit frame of 6 channels, so the refusal is about the channel
    // count and not about short data.
    EXPECT_FALSE(wav::parse(header(1, 6, 16, std::vector<uint8_t>(12)), out, err));
    EXPECT_THAT(err, HasSubstr("6 channels"));
}

TEST_F(ClipLibraryTest, PathsThatCannotNameAnAssetAreRefused) {
    testing::LogCapture logs;
    auto lib = library();
    for (const char* bad : {"../../etc/passwd", "/etc/passwd", "sounds//x", "sounds/./x", "music/1;rm -rf",
                            "sounds/x\\..\\y", "sounds/"}) {
        // No wait here: a refused path comes back as a clip already marked missing, and each of
        // the seven logs its own error.
        ClipHandle c = lib->get(bad);
        EXPECT_TRUE(c->missing()) << bad;
    }
    EXPECT_EQ(logs.errors().size(), 7u);
    EXPECT_EQ(*calls, 0) << "no maker was asked";
    EXPECT_EQ(lib->get(""), nullptr);
    EXPECT_TRUE(ClipLibrary::validPath("music/menu1"));
    EXPECT_TRUE(ClipLibrary::validPath("sounds/horn_car_1"));
}

// Clips nobody holds are kept up to the idle budget, those asked for last first; the rest are let
// go when a new clip is asked for and read again from the cache when wanted. A clip a source
// holds stays whatever its size.
TEST_F(ClipLibraryTest, UnusedClipsBeyondTheIdleBudgetAreLetGo) {
    auto lib = library();
    lib->setIdleBudget(15000);  // bytes: two of the short tones below (6400, 7040, 7680 bytes)
    // Loaded, and the worker done with it (until then its job holds the clip too).
    auto settled = [&](const std::string& path) {
        ClipHandle c = load(*lib, path);
        EXPECT_TRUE(lib->waitIdle(10));
        return c;
    };
    const ClipHandle held = settled("tone/300");  // 19200 bytes, more than the budget
    // Only the address is kept, to compare identities. The handle dies with this statement, so
    // nobody holds the clip and it falls under the idle budget.
    const AudioClip* first100 = settled("tone/100").get();
    settled("tone/110");
    EXPECT_EQ(lib->get("tone/100").get(), first100) << "still in memory: asked for again, so the newest";
    settled("tone/120");
    // Counting from the newest, 120 and 100 take 7680 + 6400 = 14080 bytes; 110 would make 21120,
    // over 15000. The trim comes before 130 is loaded, so 130 is in memory on top of the budget in
    // the sum below.
    settled("tone/130");  // asking for it lets 110 go: 120 and 100 fill the budget
    ASSERT_EQ(*calls, 5);
    EXPECT_EQ(lib->bytesInMemory(), size_t{19200 + 7680 + 6400 + 8320});

    EXPECT_EQ(lib->get("tone/300"), held);
    EXPECT_EQ(lib->get("tone/100").get(), first100);
    EXPECT_EQ(settled("tone/120")->origin(), "provider") << "kept, not loaded again";
    // A new request again, so the idle clips are trimmed once more, and the sound comes from disk
    // without a sixth call to the maker.
    ClipHandle again = settled("tone/110");
    EXPECT_EQ(again->origin(), "cache") << "let go, then read back from the disk cache";
    EXPECT_EQ(again->pcm().samples.size(), 3520u);
    EXPECT_EQ(*calls, 5);
}

TEST_F(ClipLibraryTest, MakersThatFailOrMakeJunkLeaveTheClipMissing) {
    testing::LogCapture logs;
    auto lib = std::make_unique<ClipLibrary>(1);
    // Returning true is not enough, as the library checks what it was given: no samples or zero
    // channels make the clip missing, while a NaN among good samples becomes 0. A throw must be
    // caught on the way, its text ending up in the log.
    lib->setProviders({{[](const std::string& path, PcmClip& out) -> bool {
                            if (path == "bad/throws") throw std::runtime_error("out of voices");
                            if (path == "bad/empty") return true;
                            if (path == "bad/nan") {
                                out.samples = {0.1f, std::nanf(""), 0.2f};
                                return true;
                            }
                            if (path == "bad/channels") {
                                out.channels = 0;
                                out.samples = {0.1f};
                                return true;
                            }
                            return false;
                        },
                        3}});
    EXPECT_TRUE(load(*lib, "bad/throws")->missing());
    EXPECT_TRUE(load(*lib, "bad/empty")->missing());
    EXPECT_TRUE(load(*lib, "bad/channels")->missing());
    ClipHandle nan = load(*lib, "bad/nan");
    ASSERT_TRUE(nan->ready()) << "a few broken samples are silenced, the clip plays";
    EXPECT_EQ(nan->pcm().samples[1], 0);
    EXPECT_THAT(logs.errors(), ::testing::Contains(HasSubstr("out of voices")));
}

}  // namespace
}  // namespace dravio::test
