// The built library, driven as careless hosts and plug-in validators drive it: odd sample rates and block sizes,
// broken input, every parameter at its extremes from two threads while audio runs, every dispatcher call, damaged
// stored settings, failed allocations, many instances on many threads, and unloading. Nothing may crash, hang or leak,
// and once all is sane again the audio must be exact again.
//
// The work is seeded and bounded. ZIL2_ABUSE_SEED gives another first seed. ZIL2_ABUSE_SECONDS makes a long run: each
// test repeats itself with the seeds that follow until its share of that time has passed. Each round prints its seed,
// and ZIL2_ABUSE_SEED with --gtest_filter replays it.

#include "tests/desktop/Desktop.h"
#include "tests/desktop/Shell.h"
#include "tests/host/Reference.h"
#include "tests/host/StoredSettings.h"
#include "tests/host/WindowResources.h"
#include "tools/host/EditorWindow.h"
#include "tools/host/Plugin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZIL2_SANITIZED 1
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#ifdef _WIN32
#include <malloc.h>
#include <windows.h>
// It needs windows.h first.
#include <tlhelp32.h>
#else
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

using host::EditorWindow;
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

// Helpers

template <class Table>
auto Pick(Random& random, const Table& table)
{
    return table[std::uniform_int_distribution<size_t>(0, std::size(table) - 1)(random)];
}

int Between(Random& random, int low, int high)
{
    return std::uniform_int_distribution(low, high)(random);
}

bool Chance(Random& random, double probability)
{
    return std::bernoulli_distribution(probability)(random);
}

/// Mostly the sizes that hosts like, now and then anything up to the largest.
int BlockSize(Random& random)
{
    static constexpr int kCommon[] = {0, 1, 7, 64, 100, 256, 441, 480, 512, 1024, 4096, 5000, kMaxBlock};
    return Chance(random, 0.5) ? Pick(random, kCommon) : Between(random, 0, kMaxBlock);
}

enum class Input { Noise, Silence, Denormal, NaN, Infinite, Largest, Mixed };

float Sample(Random& random, Input kind)
{
    const float sign = Chance(random, 0.5) ? 1.0f : -1.0f;
    switch (kind) {
    case Input::Noise:
        return std::uniform_real_distribution(-0.25f, 0.25f)(random);
    case Input::Silence:
        return 0;
    case Input::Denormal:
        return sign * kDenormal * static_cast<float>(Between(random, 1, 1 << 20));
    case Input::NaN:
        return sign * kNaN;
    case Input::Infinite:
        return sign * kInfinity;
    case Input::Largest:
        return sign * kLargest;
    case Input::Mixed:
        return Sample(random, static_cast<Input>(Between(random, 0, 5)));
    }
    return 0;
}

void Fill(Random& random, std::span<float> samples, Input kind)
{
    for (float& sample : samples)
        sample = Sample(random, kind);
}

/// Broken input now and then.
Input AnyInput(Random& random)
{
    return Chance(random, 0.7) ? Input::Noise : static_cast<Input>(Between(random, 1, 6));
}

host::Stereo NoiseFrom(Random& random, size_t frames)
{
    host::Stereo noise;
    for (std::vector<float>& channel : noise) {
        channel.resize(frames);
        Fill(random, channel, Input::Noise);
    }
    return noise;
}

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

const Catalogue& GetCatalogue(const SharedLibrary& library)
{
    static const Catalogue catalogue = [&] {
        Catalogue made;
        const Plugin plugin(library);
        for (int index = 0; index < plugin.Record().numParams; ++index) {
            made.indices[plugin.Text(effGetParamName, index)] = index;
            made.defaults.push_back(plugin.Record().getParameter(&plugin.Record(), index));
        }
        return made;
    }();
    return catalogue;
}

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

    static size_t BytesInUse()
    {
#if ZIL2_SANITIZED
        return __sanitizer_get_current_allocated_bytes();
#elif defined(_WIN32)
        size_t total = 0;
        _HEAPINFO entry{};
        while (_heapwalk(&entry) == _HEAPOK) {
            if (entry._useflag == _USEDENTRY)
                total += entry._size;
        }
        return total;
#else
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
#endif
    }

    static int CountThreads()
    {
#ifdef _WIN32
        const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        THREADENTRY32 entry{};
        entry.dwSize = sizeof entry;
        int count = 0;
        for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
            count += entry.th32OwnerProcessID == GetCurrentProcessId();
        CloseHandle(snapshot);
        return count;
#else
        const std::filesystem::directory_iterator tasks("/proc/self/task");
        return static_cast<int>(std::distance(begin(tasks), end(tasks)));
#endif
    }
};

void ExpectGivenBack(const Holdings& before, size_t toleratedBytes)
{
    Holdings after = Holdings::Now();
    for (int wait = 0; wait < 20 && after.threads > before.threads; ++wait)
        after = Holdings::Now();
    EXPECT_LE(after.bytes, before.bytes + toleratedBytes) << "from " << before.bytes << " bytes in use";
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_EQ(after.windowResources, before.windowResources);
}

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
size_t RoomFor(int32_t opcode)
{
    switch (opcode) {
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
        return kParameterTextSize;
    case effGetProgramName:
    case effGetProgramNameIndexed:
        return kProgramNameSize;
    case effGetEffectName:
        return kEffectNameSize;
    case effGetVendorString:
    case effGetProductString:
        return kVendorTextSize;
    case effEditGetRect:
        return sizeof(ERect*);
    default:
        return 0;
    }
}

/// Counts exceptions that come out of the library, in any thread.
std::atomic<int> gEscapedExceptions{0};
/// Counts texts longer than the host's buffer need be, in any thread.
std::atomic<int> gOverlongTexts{0};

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
void ExpectEachExact(const host::Stereo& input, double rate, const std::vector<Heard>& outputs)
{
    const host::Stereo expected = ReferenceCurve::Apply(input, rate);
    for (size_t effect = 0; effect < outputs.size(); ++effect) {
        const Heard& heard = outputs[effect];
        for (int channel : {0, 1}) {
            const auto start = heard.output[channel].begin() + static_cast<std::ptrdiff_t>(kSettle + heard.latency);
            const std::vector<float> wanted(expected[channel].begin() + kSettle, expected[channel].end());
            EXPECT_LT(ErrorDb({start, heard.output[channel].end()}, wanted), kExactDb)
                << "effect " << effect << ", channel " << channel << " at " << rate << " Hz";
        }
    }
}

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

// Formats

TEST_F(Abuse, AnySampleRateAndAnyBlockSizeInAnyOrder)
{
    ForEachSeed([&](uint32_t seed) {
        Random random(seed);
        Effect effect(*m_library);
        effect.MakeSane(random);

        // Before the host's first resume, and after two in a row.
        EXPECT_TRUE(effect.ProcessSome(random, 4, Input::Noise));
        effect.Resume();
        effect.Resume();
        EXPECT_TRUE(effect.ProcessSome(random, 4, Input::Noise));

        std::vector<double> rates(std::begin(kSaneRates), std::end(kSaneRates));
        rates.insert(rates.end(), std::begin(kInsaneRates), std::end(kInsaneRates));
        std::shuffle(rates.begin(), rates.end(), random);
        for (const double rate : rates) {
            SCOPED_TRACE(rate);
            const auto opt = static_cast<float>(rate);
            switch (Between(random, 0, 3)) {
            case 0: // as it should be done
                effect.Start(opt);
                break;
            case 1: // while running, then resumed twice
                effect.Dispatch(effSetSampleRate, 0, 0, nullptr, opt);
                effect.Resume();
                effect.Resume();
                break;
            case 2: // while running, and never resumed
                effect.Dispatch(effSetSampleRate, 0, 0, nullptr, opt);
                break;
            default: // suspended, and processed without a resume
                effect.Suspend();
                effect.Dispatch(effSetSampleRate, 0, 0, nullptr, opt);
                effect.Dispatch(effSetBlockSize, 0, BlockSize(random));
                break;
            }
            EXPECT_TRUE(effect.ProcessSome(random, 8, Input::Noise));
            effect.Dispatch(effIdle);
        }

        effect.MakeSaneAndExpectExact(random);
        const double rate = Chance(random, 0.5) ? kSaneRates[0] : kSaneRates[std::size(kSaneRates) - 1];
        effect.Start(rate);
        effect.ExpectExact(rate, random);
    });
}

TEST_F(Abuse, TheBlockSizeOfAHostThatPlaysIsLearnedAndTheAudioStaysExact)
{
    ForEachSeed([&](uint32_t seed) {
        Random random(seed);
        Effect effect(*m_library);
        effect.MakeSane(random);
        effect.Set("Offline Render", 0.5f);
        effect.Start(kRate);
        const size_t fullLatency = effect.Record().initialDelay;

        // Played in the host's own block size, then stopped: the effect takes that size while the transport stands.
        const int blockSize = Pick(random, std::to_array({64, 100, 441, 480, 512, 1000}));
        std::vector<float> left(blockSize), right(blockSize);
        effect.plugin().SetPlaying(true);
        for (int block = 0; block < 20; ++block) {
            Fill(random, left, Input::Noise);
            Fill(random, right, Input::Noise);
            effect.Process(left.data(), right.data(), blockSize);
        }
        effect.plugin().SetPlaying(false);
        // The effect's own clock decides when the transport has stood long enough; a busy machine may take longer.
        const auto deadline = SteadyClock::now() + std::chrono::seconds(20);
        while (static_cast<size_t>(effect.Record().initialDelay) >= fullLatency && SteadyClock::now() < deadline) {
            effect.Dispatch(effIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_LT(static_cast<size_t>(effect.Record().initialDelay), fullLatency) << blockSize;

        // Played again, in blocks of that size and of any other.
        effect.plugin().SetPlaying(true);
        const host::Stereo input = NoiseFrom(random, kSettle + kMeasured);
        ExpectEachExact(input, kRate, {effect.Listen(input, random)});
    });
}

TEST_F(Abuse, BrokenInputLeavesNoTraceOnceTheInputIsSane)
{
    ForEachSeed([&](uint32_t seed) {
        Random random(seed);
        Effect effect(*m_library);
        effect.MakeSane(random);
        effect.Set("M/S Mode", Chance(random, 0.5) ? 1.0f : 0.0f);
        effect.Start(kRate);
        std::optional<EditorWindow> window;
        if (Chance(random, 0.5))
            window.emplace(effect.plugin());

        // Through the filters and through the bypass lines, with the meters and analyser of an open editor.
        for (int round = 0; round < 40; ++round) {
            const Input kind = static_cast<Input>(Between(random, 0, 6));
            effect.Set("Bypass", Chance(random, 0.2) ? 1.0f : 0.0f);
            effect.ProcessSome(random, 2, kind);
            if (window)
                window->Idle();
        }
        window.reset();

        // The filters recover by themselves, with no resume.
        effect.Set("Bypass", 0);
        effect.Set("M/S Mode", 0);
        effect.ExpectExact(kRate, random);
    });
}

// Parameters, programs, quality, the editor and every dispatcher call, all at once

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

/// Every parameter and then some, each at every extreme value, then at random.
void SetParametersFrom(Effect& effect, uint32_t seed, bool backwards, const std::atomic<bool>& stop,
                       std::atomic<int>& sweepsDone)
{
    Random random(seed);
    std::vector<int> indices;
    for (int index = 0; index < effect.Record().numParams; ++index)
        indices.push_back(index);
    for (int index : {-1, 599, 2999, 3000, 8999, 9011, 9999, 10001, std::numeric_limits<int>::min(),
                      std::numeric_limits<int>::max()})
        indices.push_back(index);
    for (int index = 9000; index <= 9010; ++index)
        indices.push_back(index);
    if (backwards)
        std::reverse(indices.begin(), indices.end());

    TextBuffer text;
    const auto show = [&](int index) {
        for (const int32_t opcode : {effGetParamDisplay, effGetParamLabel, effGetParamName}) {
            text.Reset();
            effect.Dispatch(opcode, index, 0, text.bytes);
            gOverlongTexts += !text.IsUntouchedFrom(kParameterTextSize);
        }
    };
    CallIn([&] {
        for (const int index : indices) {
            for (const float value : kExtremeValues) {
                effect.Set(index, value);
                effect.Record().getParameter(&effect.Record(), index);
                show(index);
            }
        }
        ++sweepsDone;
        while (!stop) {
            const int index = Pick(random, indices);
            effect.Set(index, Chance(random, 0.5) ? Pick(random, kExtremeValues)
                                                  : std::uniform_real_distribution(-0.1f, 1.1f)(random));
            if (Chance(random, 0.1))
                show(index);
            if (Chance(random, 0.01))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

void ProcessUntil(Effect& effect, uint32_t seed, const std::atomic<bool>& stop)
{
    Random random(seed);
    std::vector<float> inLeft(kMaxBlock), inRight(kMaxBlock), outLeft(kMaxBlock), outRight(kMaxBlock);
    AEffect& record = effect.Record();
    CallIn([&] {
        while (!stop) {
            const int frames = BlockSize(random);
            const Input kind = AnyInput(random);
            Fill(random, std::span(inLeft).first(frames), kind);
            Fill(random, std::span(inRight).first(frames), kind);
            float* inputs[] = {inLeft.data(), inRight.data()};
            float* outputs[] = {outLeft.data(), outRight.data()};
            if (Chance(random, 0.005)) { // as some hosts do after an export
                effect.Suspend();
                effect.Resume();
            }
            // Most hosts play automation and program changes on the audio thread, just before the block.
            if (Chance(random, 0.3)) {
                effect.Set(Between(random, 0, record.numParams - 1),
                           Chance(random, 0.9) ? std::uniform_real_distribution(0.0f, 1.0f)(random)
                                               : Pick(random, kExtremeValues));
            }
            if (Chance(random, 0.002))
                effect.Dispatch(effSetProgram, 0, Between(random, 0, record.numPrograms - 1));
            switch (Between(random, 0, 4)) {
            case 0: // in place
                record.processReplacing(&record, inputs, inputs, frames);
                break;
            case 1: // accumulating, which costs a call for each sample
                record.process(&record, inputs, outputs, std::min(frames, 64));
                break;
            default:
                record.processReplacing(&record, inputs, outputs, frames);
                break;
            }
        }
    });
}

constexpr int32_t kOddIndices[] = {std::numeric_limits<int32_t>::min(),
                                   -1,
                                   0,
                                   1,
                                   19,
                                   20,
                                   303,
                                   598,
                                   599,
                                   2999,
                                   3000,
                                   9000,
                                   9011,
                                   FourCharacterCode("stCA"),
                                   std::numeric_limits<int32_t>::max()};
constexpr intptr_t kOddValues[] = {std::numeric_limits<intptr_t>::min(), -1, 0, 1, 19, 20, FourCharacterCode("Whee"),
                                   std::numeric_limits<intptr_t>::max()};
constexpr float kOddOpts[] = {0, 1, -1, 44100, 1e30f, kNaN, kInfinity};
constexpr int32_t kLastOpcode = 80;

/// Every opcode but those that close the effect and open its editor, with odd indices and values, and with no buffer
/// or a valid one: hosts pass a buffer wherever the effect writes text.
void CallEveryOpcode(Effect& effect, Random& random, bool editorIsOpen)
{
    TextBuffer buffer;
    std::vector<int32_t> opcodes{-1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    for (int32_t opcode = 0; opcode <= kLastOpcode + 20; ++opcode)
        opcodes.push_back(opcode);
    for (const int32_t opcode : opcodes) {
        if (opcode == effClose || opcode == effEditOpen || (editorIsOpen && opcode == effEditClose))
            continue;
        Watchdog::Step("dispatcher opcode " + std::to_string(opcode));
        for (const int32_t index : kOddIndices) {
            for (const intptr_t value : kOddValues) {
                buffer.Reset();
                const bool withBuffer = Chance(random, 0.5);
                CallIn([&] {
                    effect.Dispatch(opcode, index, value, withBuffer ? buffer.bytes : nullptr, Pick(random, kOddOpts));
                });
                EXPECT_TRUE(buffer.IsUntouchedFrom(RoomFor(opcode))) << opcode << " " << index << " " << value;
            }
        }
    }
}

/// Gives the editor time to draw what it has been told.
void LetDraw(EditorWindow& window)
{
    for (int turn = 0; turn < 3; ++turn) {
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
        window.Idle();
    }
}

/// Every parameter and stored setting at once at each extreme value, and each sample rate, while the editor shows them.
void ShowExtremes(Effect& effect, EditorWindow& window)
{
    for (const float value : kExtremeValues) {
        Watchdog::Step("showing every parameter at " + std::to_string(value));
        for (int index = 0; index < effect.Record().numParams; ++index)
            effect.Set(index, value);
        for (int index = 9000; index <= 9010; ++index)
            effect.Set(index, value);
        LetDraw(window);
    }
    for (const std::span<const double> rates :
         {std::span<const double>(kSaneRates), std::span<const double>(kInsaneRates)}) {
        for (const double rate : rates) {
            effect.Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
            LetDraw(window);
        }
    }
}

/// Where the editor's window is, so that the pointer can leave it on every side.
constexpr int kEditorCorner = 20;

/// One thing that a host's user interface thread may do.
void ActOnce(Effect& effect, Random& random, std::optional<EditorWindow>& window, Desktop& desktop)
{
    const auto rate = static_cast<float>(Chance(random, 0.8) ? Pick(random, kSaneRates) : Pick(random, kInsaneRates));
    TextBuffer buffer;
    switch (window && Chance(random, 0.3) ? 1 : Between(random, 0, 12)) {
    case 0:
        if (window)
            window.reset();
        else
            window.emplace(effect.plugin(), kEditorCorner, kEditorCorner);
        break;
    case 1: { // a drag, a click, a double click or the wheel, anywhere on the editor or off it
        if (!window)
            break;
        const int width = window->Rectangle().right - window->Rectangle().left;
        const int height = window->Rectangle().bottom - window->Rectangle().top;
        const auto at = [&] {
            const int x = kEditorCorner + Between(random, -10, width + 10);
            return std::to_string(x) + " " + std::to_string(kEditorCorner + Between(random, -10, height + 10));
        };
        const std::string button = Chance(random, 0.8) ? "1" : "3";
        switch (Between(random, 0, 3)) {
        case 0:
            desktop.Xdotool("mousemove " + at() + " mousedown " + button + " mousemove " + at() + " mousemove " + at() +
                            " mouseup " + button);
            break;
        case 1:
            desktop.Xdotool("mousemove " + at() + " click " + button);
            break;
        case 2:
            desktop.Xdotool("mousemove " + at() + " click --repeat 2 --delay 50 1");
            break;
        default:
            desktop.Xdotool("mousemove " + at() + " click " + (Chance(random, 0.5) ? "4" : "5"));
            break;
        }
        break;
    }
    case 2:
        effect.Dispatch(effSetProgram, 0, Chance(random, 0.8) ? Between(random, 0, 19) : Pick(random, kOddValues));
        break;
    case 3:
        effect.Dispatch(effSetProgramName, 0, 0, buffer.bytes);
        effect.Dispatch(effGetProgramName, 0, 0, buffer.bytes);
        break;
    case 4: { // a rating, perhaps the largest with filters in double precision
        static constexpr int kRatings[] = {10, 20, 30, 40, 50, 60, 70, 80, 0, 5, 81, 999};
        effect.Set("Quality Mode Rating", static_cast<float>(Pick(random, kRatings)) / 999);
        break;
    }
    case 5:
        effect.Set(Pick(random, std::to_array<const char*>(
                                    {"BitDepth", "Dither Mode", "Report Latency", "Offline Render", "WYSIWYG"})),
                   Chance(random, 0.8) ? Pick(random, std::to_array({0.25f, 0.5f, 0.75f, 1.0f}))
                                       : Pick(random, kExtremeValues));
        break;
    case 6:
        effect.Set("Quality Mode Link", Chance(random, 0.5) ? 1.0f : 0.0f);
        break;
    case 7:
        effect.Suspend();
        if (Chance(random, 0.5))
            effect.Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
        effect.Resume();
        if (Chance(random, 0.3))
            effect.Resume();
        break;
    case 8:
        effect.Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
        break;
    case 9:
        effect.plugin().SetPlaying(Chance(random, 0.5));
        break;
    case 10:
        if (window) {
            const auto key = Pick(random, std::to_array({0, 1, 4, 6, 7, 11, 12, 13, 14, 22, 24, 37, 38}));
            effect.Dispatch(effEditKeyDown, Between(random, 0, 127), key, nullptr, Chance(random, 0.5) ? 1.0f : 0.0f);
            effect.Dispatch(effEditKeyUp, Between(random, 0, 127), key);
        }
        effect.Dispatch(effVendorSpecific, FourCharacterCode("stCA"), FourCharacterCode("Whee"), nullptr,
                        Pick(random, kOddOpts));
        break;
    case 11: {
        const int32_t opcode = Between(random, 0, kLastOpcode);
        if (opcode != effClose && opcode != effEditOpen && opcode != effEditClose)
            effect.Dispatch(opcode, Pick(random, kOddIndices), Pick(random, kOddValues), nullptr,
                            Pick(random, kOddOpts));
        break;
    }
    default:
        effect.Dispatch(effIdle);
        break;
    }
    if (window)
        window->Idle();
}

TEST_F(Abuse, EverythingAtOnceWhileAudioRuns)
{
    constexpr int kActions = 300;
    ForEachSeed([&](uint32_t seed) {
        Random random(seed);
        Effect effect(*m_library);
        effect.Start(kRate);

        std::optional<EditorWindow> window;
        Desktop desktop([&] {
            if (window)
                window->Idle();
        });
        std::atomic<int> sweepsDone{0};
        Crowd crowd;
        crowd.Start(ProcessUntil, std::ref(effect), seed + 1, std::cref(crowd.stop));
        crowd.Start(SetParametersFrom, std::ref(effect), seed + 2, false, std::cref(crowd.stop), std::ref(sweepsDone));
        crowd.Start(SetParametersFrom, std::ref(effect), seed + 3, true, std::cref(crowd.stop), std::ref(sweepsDone));

        // As in hosts that give each editor a thread of its own, not the one that made the effect.
        std::thread userInterface([&] {
            try {
                window.emplace(effect.plugin(), kEditorCorner, kEditorCorner);
                ShowExtremes(effect, *window);
                window.reset();
                CallEveryOpcode(effect, random, false);
                for (int action = 0; action < kActions || sweepsDone < 2; ++action) {
                    Watchdog::Step("action " + std::to_string(action) + " with seed " + std::to_string(seed));
                    ActOnce(effect, random, window, desktop);
                }
                if (!window)
                    window.emplace(effect.plugin(), kEditorCorner, kEditorCorner);
                CallEveryOpcode(effect, random, true);
                window.reset();
            } catch (const std::exception& exception) {
                ADD_FAILURE() << exception.what();
            }
        });
        userInterface.join();

        crowd.Stop();
        effect.plugin().SetPlaying(false);
        effect.MakeSaneAndExpectExact(random);
    });
}

// A host that calls back

/// Calls the effect from inside its own answers, as real hosts do: it restarts the effect when told of a new latency,
/// reads a parameter's text when told of an edit, and does its own idle work when asked to.
struct ReentrantHost {
    static intptr_t Answer(AEffect* record, int32_t opcode, int32_t index, intptr_t, void* ptr, float)
    {
        static const VstTimeInfo kStopped{};
        static const VstTimeInfo kPlaying{{}, {}, kVstTransportPlaying};
        auto* host = static_cast<ReentrantHost*>(record ? std::atomic_ref(record->user).load() : nullptr);
        const auto call = [record](int32_t called, int32_t calledIndex, intptr_t value, void* text) {
            return record->dispatcher(record, called, calledIndex, value, text, 0);
        };

        switch (opcode) {
        case audioMasterVersion:
            return kVstVersion;
        case audioMasterGetTime:
            return reinterpret_cast<intptr_t>(host && host->playing ? &kPlaying : &kStopped);
        case audioMasterCanDo:
            return std::strcmp(static_cast<const char*>(ptr), "acceptIOChanges") == 0;
        case audioMasterIOChanged:
            if (!host)
                return 0;
            ++host->restarts;
            call(effMainsChanged, 0, 0, nullptr);
            call(effMainsChanged, 0, 1, nullptr);
            return 1;
        case audioMasterAutomate:
        case audioMasterBeginEdit:
        case audioMasterEndEdit: {
            if (!host)
                return 0;
            TextBuffer text;
            call(effGetParamDisplay, index, 0, text.bytes);
            gOverlongTexts += !text.IsUntouchedFrom(kParameterTextSize);
            record->getParameter(record, index);
            return 1;
        }
        case audioMasterIdle:
            if (host)
                call(effIdle, 0, 0, nullptr);
            return 0;
        default:
            return 0;
        }
    }

    std::atomic<bool> playing{false};
    std::atomic<int> restarts{0};
};

TEST_F(Abuse, AHostThatCallsBackFromInsideItsAnswers)
{
    constexpr int kActions = 60;
    ForEachSeed([&](uint32_t seed) {
        Random random(seed);
        ReentrantHost host;
        Effect effect(*m_library, ReentrantHost::Answer, &host);
        effect.Start(kRate);

        ERect* size = nullptr;
        effect.Dispatch(effEditGetRect, 0, 0, &size);
        ASSERT_NE(size, nullptr);
        const int width = size->right - size->left;
        const int height = size->bottom - size->top;
        host::ParentWindow parent("host", kEditorCorner, kEditorCorner, width, height);
        ASSERT_TRUE(effect.Dispatch(effEditOpen, 0, 0, parent.Handle()));
        const auto idle = [&] {
            parent.HandleEvents();
            effect.Dispatch(effEditIdle);
        };
        Desktop desktop(idle);

        Crowd crowd;
        crowd.Start(ProcessUntil, std::ref(effect), seed + 1, std::cref(crowd.stop));
        for (int action = 0; action < kActions; ++action) {
            Watchdog::Step("action " + std::to_string(action) + " with seed " + std::to_string(seed));
            switch (Between(random, 0, 3)) {
            case 0: // applied while the transport stands, with a new latency that the host hears of
                effect.Set("Quality Mode Rating", static_cast<float>(10 * Between(random, 1, 5)) / 999);
                break;
            case 1: { // edits, which the host hears of
                const auto at = [&] {
                    return std::to_string(kEditorCorner + Between(random, 0, width - 1)) + " " +
                           std::to_string(kEditorCorner + Between(random, 0, height - 1));
                };
                desktop.Xdotool("mousemove " + at() + " mousedown 1 mousemove " + at() + " mouseup 1");
                break;
            }
            case 2:
                host.playing = Chance(random, 0.5);
                break;
            default:
                effect.Dispatch(effSetProgram, 0, Between(random, 0, 19));
                break;
            }
            for (int turn = 0; turn < 5; ++turn) {
                idle();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        crowd.Stop();
        effect.Dispatch(effEditClose);

        host.playing = false;
        for (const int rating : {10, 20}) {
            effect.Set("Quality Mode Rating", static_cast<float>(rating) / 999);
            effect.Resume();
        }
        EXPECT_GT(host.restarts, 0);
        effect.MakeSaneAndExpectExact(random);
    });
}

// Stored settings

constexpr const char* kStoredNames[] = {"ColEqLR", "ColEqL",  "ColEqR",  "ColLM1",    "ColLM2",
                                        "ColLM3",  "ColFftL", "ColFftR", "GraphFill", "FirstRun",
                                        "QR",      "DM",      "BD",      "RL",        "ShowLatencyWarning",
                                        "OFR",     "WY"};

void DamageStoredSettings(Random& random)
{
    static constexpr int32_t kGarbage[] = {std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max(),
                                           -1,
                                           0,
                                           1,
                                           2,
                                           3,
                                           4,
                                           5,
                                           10,
                                           80,
                                           81,
                                           999,
                                           1000,
                                           1 << 20,
                                           1 << 21,
                                           -(1 << 20)};
    for (const char* name : kStoredNames)
        WriteStoredSetting(name, Chance(random, 0.8) ? Pick(random, kGarbage) : static_cast<int32_t>(random()));
}

TEST_F(Abuse, DamagedStoredSettings)
{
    ForEachSeed([&](uint32_t seed) {
        Random random(seed);
        for (int round = 0; round < 3; ++round) {
            DamageStoredSettings(random);
            Effect first(*m_library);
            first.Start(Pick(random, kSaneRates));
            EXPECT_TRUE(first.ProcessSome(random, 4, Input::Noise));
            {
                EditorWindow window(first.plugin());
                for (int idle = 0; idle < 10; ++idle)
                    window.Idle();
            }

            // A second instance reads them while the first polls them, linked.
            DamageStoredSettings(random);
            Effect second(*m_library);
            second.Set("Quality Mode Link", 1);
            const auto until = SteadyClock::now() + std::chrono::milliseconds(600);
            while (SteadyClock::now() < until) {
                DamageStoredSettings(random);
                first.Dispatch(effIdle);
                second.ProcessSome(random, 1, Input::Noise);
            }
            const int rating = second.Index("Quality Mode Rating");
            char text[256] = {};
            second.Dispatch(effGetParamDisplay, rating, 0, text);
            EXPECT_NE(std::string(text), "UNKNOWN");

            first.MakeSaneAndExpectExact(random);
        }
    });
}

// Failed allocations

/// Leaves the process only `spare` bytes more memory, for as long as it lives, and answers the library's out-of-memory
/// box as a user would: with Cancel.
class MemoryShortage {
public:
#if ZIL2_SANITIZED || (defined(_WIN32) && !defined(_M_IX86) && !defined(__i386__))
    static constexpr bool kPossible = false;

    explicit MemoryShortage(size_t) {}
    bool HasAsked() const
    {
        return false;
    }
#else
    static constexpr bool kPossible = true;

    explicit MemoryShortage(size_t spare)
    {
        m_taken.reserve(1 << 18);
        Begin(spare);
        // What the heaps have free already is taken too, largest pieces first, and then the spare is given back.
        for (size_t size = 1 << 20; size >= 64; size /= 4) {
            while (m_taken.size() < m_taken.capacity()) {
                void* piece = std::malloc(size);
                if (!piece)
                    break;
                m_taken.push_back({piece, size});
            }
        }
        for (size_t given = 0; given < spare && m_given < m_taken.size(); given += m_taken[m_given++].size)
            std::free(m_taken[m_given].piece);
        GiveBack();
    }

    ~MemoryShortage()
    {
        End();
        for (size_t piece = m_given; piece < m_taken.size(); ++piece)
            std::free(m_taken[piece].piece);
    }

#ifdef _WIN32
    /// Whether the library has asked the user to free memory. It allocates nothing.
    bool HasAsked() const
    {
        return m_answered > 0;
    }

private:
    void Begin(size_t spare)
    {
        // A user who clicks Cancel.
        m_user = std::thread([this] {
            while (!m_over) {
                if (const HWND box = FindWindowA(nullptr, "Out of Memory Error")) {
                    PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
                    ++m_answered;
                    while (IsWindow(box) && !m_over)
                        Sleep(1);
                }
                Sleep(5);
            }
        });

        // No heap can grow once all the address space is taken, but for the spare.
        m_reserved.reserve(1 << 16);
        m_spare = spare ? VirtualAlloc(nullptr, spare, MEM_RESERVE, PAGE_NOACCESS) : nullptr;
        for (size_t size = size_t{1} << 30; size >= 64 << 10; size /= 2) {
            while (void* piece = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS))
                m_reserved.push_back(piece);
        }
    }

    void GiveBack()
    {
        if (m_spare)
            VirtualFree(m_spare, 0, MEM_RELEASE);
    }

    void End()
    {
        for (void* piece : m_reserved)
            VirtualFree(piece, 0, MEM_RELEASE);
        m_over = true;
        m_user.join();
    }

    void* m_spare = nullptr;
    std::vector<void*> m_reserved;
    std::thread m_user;
    std::atomic<bool> m_over{false};
    std::atomic<int> m_answered{0};
#else
    /// Whether the library has asked the user to free memory: on Linux its box goes to standard error. It allocates
    /// nothing.
    bool HasAsked() const
    {
        return lseek(m_saidFile, 0, SEEK_END) > 0;
    }

private:
    void Begin(size_t)
    {
        const std::string said = TemporaryPath(".stderr");
        std::fflush(stderr);
        m_stderr = dup(STDERR_FILENO);
        m_saidFile = open(said.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        dup2(m_saidFile, STDERR_FILENO);

        // The limit counts what is private and writable, so that no heap can grow, however much of it is reserved.
        getrlimit(RLIMIT_DATA, &m_before);
        const rlimit tight{DataInUse(), m_before.rlim_max};
        setrlimit(RLIMIT_DATA, &tight);
    }

    void GiveBack() {}

    void End()
    {
        setrlimit(RLIMIT_DATA, &m_before);
        dup2(m_stderr, STDERR_FILENO);
        close(m_stderr);
        close(m_saidFile);
    }

    static rlim_t DataInUse()
    {
        std::FILE* status = std::fopen("/proc/self/status", "r");
        char line[256];
        unsigned long kib = 0;
        while (std::fgets(line, sizeof line, status) && std::sscanf(line, "VmData: %lu", &kib) != 1) {
        }
        std::fclose(status);
        return kib << 10;
    }

    int m_stderr = -1;
    int m_saidFile = -1;
    rlimit m_before{};
#endif

    struct Piece {
        void* piece;
        size_t size;
    };

    std::vector<Piece> m_taken;
    size_t m_given = 0;
#endif
};

TEST_F(Abuse, AFailedRebuildIsSilentAndTheNextOneMendsIt)
{
    if (!MemoryShortage::kPossible)
        GTEST_SKIP() << "The sanitizers need memory of their own, and a shortage would stop them before the library. "
                        "The 64-bit address space is too large to take all of it.";

    // The largest signal objects take tens of MiB.
    constexpr size_t kSpare = 4 << 20;
    ForEachSeed([&](uint32_t seed) {
        Random random(seed);
        Effect effect(*m_library);
        effect.MakeSane(random);
        effect.Start(kRate);

        // Through the host's resume, and through the idle calls of an open editor, which also rebuilds its panel.
        for (const bool fromEditor : {false, true}) {
            SCOPED_TRACE(fromEditor ? "from the editor" : "from resume");
            std::optional<EditorWindow> window;
            if (fromEditor)
                window.emplace(effect.plugin());
            {
                const MemoryShortage shortage(kSpare);
                effect.Set("Quality Mode Rating", 80 / 999.0f);
                effect.Set("BitDepth", 1);
                if (!fromEditor)
                    effect.Resume();
                const auto deadline = SteadyClock::now() + std::chrono::seconds(5);
                while (window && !shortage.HasAsked() && SteadyClock::now() < deadline) {
                    window->Idle();
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                EXPECT_TRUE(shortage.HasAsked());
            }
            if (window) {
                for (int idle = 0; idle < 5; ++idle)
                    window->Idle();
            }

            // Longer than any latency.
            std::vector<float> left(kMaxBlock), right(kMaxBlock);
            for (int block = 0; block < 10; ++block) {
                Fill(random, left, Input::Noise);
                Fill(random, right, Input::Noise);
                effect.Process(left.data(), right.data(), kMaxBlock);
                ASSERT_EQ(std::count(left.begin(), left.end(), 0.0f), kMaxBlock) << block;
                ASSERT_EQ(std::count(right.begin(), right.end(), 0.0f), kMaxBlock) << block;
            }
            window.reset();

            effect.MakeSane(random);
            effect.Start(kRate);
            effect.ExpectExact(kRate, random);
        }

        // An effect made while memory is short works once there is memory again, or isn't made at all.
        // Each failed allocation costs a second, so one shortage a round.
        {
            const size_t spare = Pick(random, std::to_array<size_t>({256 << 10, 1 << 20, 4 << 20}));
            Watchdog::Step("making an effect with " + std::to_string(spare) + " bytes to spare");
            std::unique_ptr<Effect> scarce;
            {
                const MemoryShortage shortage(spare);
                try {
                    scarce = std::make_unique<Effect>(*m_library);
                    scarce->Start(kRate);
                    scarce->ProcessSome(random, 4, Input::Noise);
                } catch (const std::exception&) {
                    // the library gave no effect
                }
            }
            if (scarce)
                scarce->MakeSaneAndExpectExact(random);
        }
    });
}

// Instances and the library itself

TEST_F(Abuse, ThirtyTwoInstancesComeAndGoOnSeveralThreads)
{
    constexpr int kInstances = 32;
    constexpr int kThreads = 4;
    {
        // What the first effect of a process sets up for all.
        Random random(0);
        Effect first(*m_library);
        first.Start(kRate);
        first.ProcessSome(random, 2);
        EditorWindow window(first.plugin());
        window.Idle();
    }
    const Holdings before = Holdings::Now();

    ForEachSeed([&](uint32_t seed) {
        std::vector<std::unique_ptr<Effect>> effects(kInstances);
        std::vector<Heard> heard(kInstances);
        Random checking(seed);
        const host::Stereo input = NoiseFrom(checking, kSettle + kMeasured);
        std::mutex userInterface;
        const auto onThreads = [&](const std::function<void(int, Random&)>& work) {
            std::vector<std::thread> threads;
            for (int thread = 0; thread < kThreads; ++thread) {
                threads.emplace_back([&, thread] {
                    Random random(seed + thread);
                    for (int instance = thread; instance < kInstances; instance += kThreads)
                        CallIn([&] { work(instance, random); });
                });
            }
            for (std::thread& thread : threads)
                thread.join();
        };

        // Linked instances share their quality through the stored settings, and each thread's changes reach the
        // others.
        onThreads([&](int instance, Random& random) {
            auto effect = std::make_unique<Effect>(*m_library);
            effect->Set("Quality Mode Link", Chance(random, 0.5) ? 1.0f : 0.0f);
            effect->Set("Quality Mode Rating", static_cast<float>(10 * Between(random, 1, 4)) / 999);
            effect->Start(Pick(random, kSaneRates));
            effect->ProcessSome(random, 3);
            effect->Dispatch(effIdle);
            // On another thread than the last, though one at a time: hosts have one user interface thread.
            if (Chance(random, 0.25)) {
                const std::lock_guard oneAtATime(userInterface);
                EditorWindow window(effect->plugin());
                for (int idle = 0; idle < 3; ++idle)
                    window.Idle();
            }
            // Each designs its filters while the others do.
            effect->MakeSane(random);
            effect->Start(kRate);
            heard[instance] = effect->Listen(input, random);
            effects[instance] = std::move(effect);
        });
        ExpectEachExact(input, kRate, heard);

        // Closed by other threads than made them.
        std::shuffle(effects.begin(), effects.end(), checking);
        onThreads([&](int instance, Random& random) {
            effects[instance]->ProcessSome(random, 1);
            effects[instance].reset();
        });
    });
    ExpectGivenBack(before, 256 << 10);
}

TEST_F(Abuse, TwoCopiesOfTheLibraryWorkSideBySide)
{
    // A host loads a library twice when it lies in two folders. Each copy has its own runtime and FFT library, and
    // neither may use the other's.
    const std::string path = ZIL2_LIBRARY_PATH;
    const std::string copyPath = TemporaryPath(path.substr(path.rfind('.')));
    std::filesystem::copy_file(path, copyPath);
    const SharedLibrary copy(copyPath);

    ForEachSeed([&](uint32_t seed) {
        constexpr int kEffects = 4;
        Random checking(seed);
        const host::Stereo input = NoiseFrom(checking, kSettle + kMeasured);
        std::vector<Heard> heard(kEffects);
        std::vector<std::thread> threads;
        for (int effect = 0; effect < kEffects; ++effect) {
            threads.emplace_back([&, effect] {
                CallIn([&] {
                    Random random(seed + effect);
                    Effect mine(effect % 2 ? copy : *m_library);
                    for (int rebuild = 0; rebuild < 3; ++rebuild) {
                        mine.Set("Quality Mode Rating", static_cast<float>(10 * Between(random, 1, 6)) / 999);
                        mine.Set("BitDepth", Chance(random, 0.5) ? 0.5f : 1);
                        mine.Start(Pick(random, kSaneRates));
                        mine.ProcessSome(random, 2);
                    }
                    mine.MakeSane(random);
                    mine.Start(kRate);
                    heard[effect] = mine.Listen(input, random);
                });
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        ExpectEachExact(input, kRate, heard);
    });
}

TEST_F(Abuse, TheLibraryUnloadsAndLoadsAgain)
{
    constexpr int kLoads = 4;
    GetCatalogue(*m_library);
    m_library.reset();

    ForEachSeed([&](uint32_t seed) {
        Random random(seed);
        std::optional<Holdings> afterFirst;
        for (int load = 0; load < kLoads; ++load) {
            {
                const SharedLibrary library(ZIL2_LIBRARY_PATH);
                auto effect = std::make_unique<Effect>(library);
                if (load == 0 || load == kLoads - 1)
                    effect->MakeSaneAndExpectExact(random);
                else
                    effect->ProcessSome(random, 4);

                // Some hosts close an effect while its editor is open.
                ERect* size = nullptr;
                effect->Dispatch(effEditGetRect, 0, 0, &size);
                ASSERT_NE(size, nullptr);
                host::ParentWindow parent("host", 0, 0, size->right - size->left, size->bottom - size->top);
                ASSERT_TRUE(effect->Dispatch(effEditOpen, 0, 0, parent.Handle()));
                parent.HandleEvents();
                effect->Dispatch(effEditIdle);
                effect.reset();
                parent.HandleEvents();
            }
            if (!afterFirst)
                afterFirst = Holdings::Now();
        }
        ExpectGivenBack(*afterFirst, 256 << 10);
    });
}

} // namespace
