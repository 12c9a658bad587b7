#pragma once

// The built library, driven as careless hosts and plug-in validators drive it: odd sample rates and block sizes,
// broken input, every parameter at its extremes from two threads while audio runs, every dispatcher call, damaged
// stored settings, failed allocations, many instances on many threads, and unloading. Nothing may crash, hang or leak,
// and once all is sane again the audio must be exact again. This is what those tests share.

// The work is seeded and bounded. ZIL2_ABUSE_SEED gives another first seed. ZIL2_ABUSE_SECONDS makes a long run: each
// test repeats itself with the seeds that follow until its share of that time has passed. Each round prints its seed,
// and ZIL2_ABUSE_SEED with --gtest_filter replays it.

#include "tests/host/Reference.h"
#include "tests/host/StoredSettings.h"
#include "tests/host/WindowResources.h"
#include "tools/host/Plugin.h"
#include "tools/host/SharedLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZIL2_SANITIZED 1
#endif

using host::Plugin;
using host::SharedLibrary;
using SteadyClock = std::chrono::steady_clock;
using Random = std::mt19937;

constexpr uint32_t kDefaultSeed = 20261226;
constexpr int kMaxBlock = 16384;
constexpr float kRate = 48000;
constexpr double kExactDb = -100;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kLargest = std::numeric_limits<float>::max();
constexpr float kDenormal = std::numeric_limits<float>::denorm_min();

/// What a host may send as a parameter value.
constexpr float kExtremeValues[] = {0,         -0.0f,    1,         0.5f,      -1,         2,
                                    kDenormal, 1e-30f,   -1e-30f,   0.999999f, 1.000001f,  1e9f,
                                    -1e9f,     kLargest, -kLargest, kInfinity, -kInfinity, kNaN};

constexpr double kSaneRates[] = {1234.5, 8000, 22050, 44100, 48000, 96000, 192000, 384000, 768000};
constexpr double kInsaneRates[] = {0, -48000, 1e-3, 1e12, kNaN, kInfinity};

template <class Table>
auto Pick(Random& random, const Table& table)
{
    return table[std::uniform_int_distribution<size_t>(0, std::size(table) - 1)(random)];
}

int Between(Random& random, int low, int high);
bool Chance(Random& random, double probability);
/// Mostly the sizes that hosts like, now and then anything up to the largest.
int BlockSize(Random& random);

enum class Input { Noise, Silence, Denormal, NaN, Infinite, Largest, Mixed };

float Sample(Random& random, Input kind);
void Fill(Random& random, std::span<float> samples, Input kind);
/// Broken input now and then.
Input AnyInput(Random& random);
host::Stereo NoiseFrom(Random& random, size_t frames);

/// Ends the program with the step that it was at when one takes far longer than any should: a hang is a fault too, and
/// the test's time limit alone wouldn't say where.
class Watchdog {
public:
    static void Step(const std::string& what)
    {
        static Watchdog watchdog;
        const std::lock_guard lock(watchdog.m_mutex);
        watchdog.m_step = what;
        watchdog.m_since = SteadyClock::now();
    }

private:
    static constexpr auto kPatience = std::chrono::minutes(4);

    Watchdog()
    {
        m_thread = std::thread([this] {
            std::unique_lock lock(m_mutex);
            while (!m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_stopping; })) {
                if (SteadyClock::now() - m_since > kPatience) {
                    std::fprintf(stderr, "hung at: %s\n", m_step.c_str());
                    std::abort();
                }
            }
        });
    }

    ~Watchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_step;
    SteadyClock::time_point m_since = SteadyClock::now();
    bool m_stopping = false;
    std::thread m_thread;
};

/// Runs `round` with the first seed, and in a long run with the seeds that follow until this test's share of the time
/// has passed.
template <class Round>
void ForEachSeed(Round&& round)
{
    const char* seedText = std::getenv("ZIL2_ABUSE_SEED");
    const char* secondsText = std::getenv("ZIL2_ABUSE_SECONDS");
    const int tests = testing::UnitTest::GetInstance()->test_to_run_count();
    const std::chrono::duration<double> share(secondsText ? std::stod(secondsText) / tests : 0);
    const auto end = SteadyClock::now() + share;
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();

    uint32_t seed = seedText ? static_cast<uint32_t>(std::stoul(seedText)) : kDefaultSeed;
    do {
        std::printf("[ SEED     ] %s %u\n", test.c_str(), seed);
        std::fflush(stdout);
        Watchdog::Step(test + " with seed " + std::to_string(seed));
        SCOPED_TRACE("seed " + std::to_string(seed));
        round(seed++);
    } while (!testing::Test::HasFailure() && SteadyClock::now() < end);
}

/// Every parameter's index by name, and its value in a new effect.
struct Catalogue {
    std::map<std::string, int> indices;
    std::vector<float> defaults;
};

const Catalogue& GetCatalogue(const SharedLibrary& library);

/// What the process holds, to show that the library gives all of it back.
struct Holdings {
    size_t bytes;
    int threads;
    int windowResources;

    static Holdings Now()
    {
        // A thread that has been joined may still be counted for a moment.
        const int threads = CountThreads();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return {BytesInUse(), std::max(threads, CountThreads()), CountWindowSystemResources()};
    }

    static size_t BytesInUse();
    static int CountThreads();
};

void ExpectGivenBack(const Holdings& before, size_t toleratedBytes);

/// A host's buffer: room for any text the effect may write, and itself a long text for the calls that read one.
struct TextBuffer {
    TextBuffer() { Reset(); }
    void Reset()
    {
        std::fill(std::begin(bytes), std::end(bytes), 'x');
        bytes[200] = '\0';
    }
    /// Whether all from `offset` on is as `Reset` left it.
    bool IsUntouchedFrom(size_t offset) const
    {
        const TextBuffer pristine;
        return std::equal(bytes + offset, std::end(bytes), pristine.bytes + offset);
    }
    alignas(16) char bytes[1024];
};

/// How much of a host's buffer an opcode may write: what the interface gives room for.
size_t RoomFor(int32_t opcode);

/// Counts exceptions that come out of the library, in any thread.
extern std::atomic<int> gEscapedExceptions;
/// Counts texts longer than the host's buffer need be, in any thread.
extern std::atomic<int> gOverlongTexts;

template <class Body>
void CallIn(Body&& body)
{
    try {
        body();
    } catch (...) {
        ++gEscapedExceptions;
    }
}

/// An effect's output, and the latency that it reported.
struct Heard {
    size_t latency;
    host::Stereo output;
};

/// Longer than anything stays in the filters at the reference quality.
constexpr size_t kSettle = 16384;
constexpr size_t kMeasured = 8192;

/// Once an effect has had time to forget what came before `input`, its output must be the reference convolution,
/// delayed by the latency it reports.
void ExpectEachExact(const host::Stereo& input, double rate, const std::vector<Heard>& outputs);

/// A test's view of one effect: its parameters by name, and the host's calls.
class Effect {
public:
    /// Answered by the host of the tools.
    explicit Effect(const SharedLibrary& library)
        : m_catalogue(GetCatalogue(library)), m_plugin(std::make_unique<Plugin>(library)), m_record(m_plugin->Record())
    {
    }

    /// Answered by `host`, which finds `user` in the record.
    Effect(const SharedLibrary& library, audioMasterCallback host, void* user)
        : m_catalogue(GetCatalogue(library)), m_record(Create(library, host, user))
    {
        Dispatch(effOpen);
    }

    ~Effect()
    {
        if (!m_plugin) {
            Suspend();
            Dispatch(effClose);
        }
    }

    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;

    /// Only when answered by the host of the tools.
    Plugin& plugin() { return *m_plugin; }

    AEffect& Record() { return m_record; }
    int Index(const char* name) const { return m_catalogue.indices.at(name); }
    void Set(int index, float value) { m_record.setParameter(&m_record, index, value); }
    void Set(const char* name, float value) { Set(Index(name), value); }
    intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0)
    {
        return m_record.dispatcher(&m_record, opcode, index, value, ptr, opt);
    }
    void Resume() { Dispatch(effMainsChanged, 0, 1); }
    void Suspend() { Dispatch(effMainsChanged, 0, 0); }

    /// Suspends, announces the format and resumes, as hosts do before they play.
    void Start(double rate)
    {
        Suspend();
        Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
        Dispatch(effSetBlockSize, 0, Plugin::kBlockSize);
        Resume();
    }

    /// One block, in place.
    void Process(float* left, float* right, int frames)
    {
        float* channels[] = {left, right};
        m_record.processReplacing(&m_record, channels, channels, frames);
    }

    /// Every parameter at its default, the reference curve, and the quality settings under which the reference holds.
    /// They are in force after the next `Start`.
    void MakeSane(Random& random)
    {
        Dispatch(effSetProgram, 0, Between(random, 0, Record().numPrograms - 1));
        for (size_t index = 0; index < m_catalogue.defaults.size(); ++index)
            Set(static_cast<int>(index), m_catalogue.defaults[index]);
        // Unlinked, so that no other instance nor a damaged stored setting changes them again.
        Set("Quality Mode Link", 0);
        for (const auto& [name, value] : ReferenceCurve::Settings())
            Set(name.c_str(), value);
        Set("Quality Mode Rating", 30 / 999.0f);
        Set("BitDepth", Chance(random, 0.5) ? 0.5f : 1);
        Set("Dither Mode", 0.25f);
        Set("Report Latency", 1);
        // A host's pause between blocks would otherwise count as a stop, and empty the filters.
        Set("Offline Render", 1);
    }

    /// What comes out for `input`, sent in blocks of any size and followed by silence for as long as the latency.
    Heard Listen(const host::Stereo& input, Random& random)
    {
        Heard heard{static_cast<size_t>(Record().initialDelay), input};
        for (std::vector<float>& channel : heard.output)
            channel.resize(input[0].size() + heard.latency);
        for (size_t at = 0; at < heard.output[0].size();) {
            const size_t frames = std::min<size_t>(BlockSize(random), heard.output[0].size() - at);
            Process(&heard.output[0][at], &heard.output[1][at], static_cast<int>(frames));
            at += frames;
        }
        return heard;
    }

    void ExpectExact(double rate, Random& random)
    {
        Watchdog::Step("checking the audio at " + std::to_string(rate) + " Hz");
        const host::Stereo input = NoiseFrom(random, kSettle + kMeasured);
        ExpectEachExact(input, rate, {Listen(input, random)});
    }

    void MakeSaneAndExpectExact(Random& random)
    {
        const double rate = Chance(random, 0.5) ? kRate : Pick(random, kSaneRates);
        MakeSane(random);
        Start(rate);
        ExpectExact(rate, random);
    }

    /// Blocks of any size, of `input` or of anything when `input` is unset. False if a finite input gave a
    /// non-finite output.
    bool ProcessSome(Random& random, int blocks, std::optional<Input> input = {})
    {
        std::vector<float> left(kMaxBlock), right(kMaxBlock);
        bool finite = true;
        for (int block = 0; block < blocks; ++block) {
            const int frames = BlockSize(random);
            if (frames == 0 && Chance(random, 0.5)) { // with no buffers at all
                float* none[] = {nullptr, nullptr};
                m_record.processReplacing(&m_record, none, none, 0);
                continue;
            }
            const Input kind = input.value_or(AnyInput(random));
            Fill(random, std::span(left).first(frames), kind);
            Fill(random, std::span(right).first(frames), kind);
            Process(left.data(), right.data(), frames);
            const auto isFinite = [](float sample) { return std::isfinite(sample); };
            if (kind == Input::Noise || kind == Input::Silence || kind == Input::Denormal)
                finite = finite && std::all_of(left.begin(), left.begin() + frames, isFinite) &&
                         std::all_of(right.begin(), right.begin() + frames, isFinite);
        }
        return finite;
    }

private:
    static AEffect& Create(const SharedLibrary& library, audioMasterCallback host, void* user)
    {
        AEffect* record = library.Find<host::EntryPoint>("VSTPluginMain")(host);
        if (!record)
            throw std::runtime_error("the library gave no effect");
        std::atomic_ref(record->user) = user;
        return *record;
    }

    const Catalogue& m_catalogue;
    std::unique_ptr<Plugin> m_plugin;
    AEffect& m_record;
};

class Abuse : public testing::Test {
protected:
    Abuse()
    {
        Watchdog::Step("starting");
        ForgetStoredSettings();
    }
    ~Abuse() override
    {
        EXPECT_EQ(gEscapedExceptions.exchange(0), 0) << "exceptions reached the host";
        EXPECT_EQ(gOverlongTexts.exchange(0), 0) << "texts overran the host's buffer";
    }

    std::optional<SharedLibrary> m_library{std::in_place, ZIL2_LIBRARY_PATH};
};

/// Threads that run until told to stop, and are joined however the test ends.
class Crowd {
public:
    ~Crowd() { Stop(); }

    template <class... Arguments>
    void Start(Arguments&&... arguments)
    {
        m_threads.emplace_back(std::forward<Arguments>(arguments)...);
    }

    void Stop()
    {
        stop = true;
        for (std::thread& thread : m_threads) {
            if (thread.joinable())
                thread.join();
        }
    }

    std::atomic<bool> stop{false};

private:
    std::vector<std::thread> m_threads;
};

/// Blocks of any size and any input, with automation, program changes and restarts, as a host's audio thread plays
/// them, until `stop`.
void ProcessUntil(Effect& effect, uint32_t seed, const std::atomic<bool>& stop);

/// Where the editor's window is, so that the pointer can leave it on every side.
constexpr int kEditorCorner = 20;
