/*
 * Supplies the tests with random input, block sizes and measurements, and judges what the library
 * gives back. Random choices draw from a generator that the caller passes or seeds, so a seed
 * fixes the sequence of draws. `Holdings` is taken before and after some work, and
 * `ExpectGivenBack` compares the two. `ProcessUntil` is the body of an audio thread, which plays
 * until told to stop, while `ExpectEachExact` holds the output of settled effects against the
 * reference.
 */
#include "tests/host/abuse/AbuseFixture.h"

#include <cmath>
#include <filesystem>
#include <iterator>

#if ZIL2_SANITIZED
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#ifdef _WIN32
#include <malloc.h>
#include <windows.h>
// It needs windows.h first.
#include <tlhelp32.h>
#else
#include <malloc.h>
#endif

int Between(Random& random, int low, int high)
{
    return std::uniform_int_distribution(low, high)(random);
}

bool Chance(Random& random, double probability)
{
    return std::bernoulli_distribution(probability)(random);
}

int BlockSize(Random& random)
{
    // Half the draws come from this table, the rest evenly from 0 to 16384. Callers must cope with
    // an empty block and give their buffers room for `kMaxBlock`.
    static constexpr int kCommon[] = {0, 1, 7, 64, 100, 256, 441, 480, 512, 1024, 4096, 5000, kMaxBlock};
    return Chance(random, 0.5) ? Pick(random, kCommon) : Between(random, 0, kMaxBlock);
}

float Sample(Random& random, Input kind)
{
    const float sign = Chance(random, 0.5) ? 1.0f : -1.0f;
    switch (kind) {
    case Input::Noise:
        return std::uniform_real_distribution(-0.25f, 0.25f)(random);
    case Input::Silence:
        return 0;
    case Input::Denormal:
        // The smallest denormal is 2^-149; times at most 2^20 that is 2^-129, still below the
        // smallest normal float, 2^-126.
        return sign * kDenormal * static_cast<float>(Between(random, 1, 1 << 20));
    case Input::NaN:
        return sign * kNaN;
    case Input::Infinite:
        return sign * kInfinity;
    case Input::Largest:
        return sign * kLargest;
    case Input::Mixed:
        // 0 to 5 leaves out `Mixed` itself, so this recurses only once. The numbers follow the
        // order of the enumeration, here and in `AnyInput`, and must change with it.
        return Sample(random, static_cast<Input>(Between(random, 0, 5)));
    }
    return 0;
}

void Fill(Random& random, std::span<float> samples, Input kind)
{
    for (float& sample : samples)
        sample = Sample(random, kind);
}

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

const Catalogue& GetCatalogue(const SharedLibrary& library)
{
    // Made on the first call and kept for the life of the process, so `library` is ignored from
    // then on. The values are read before anything is set, which makes them the defaults.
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

size_t Holdings::BytesInUse()
{
#if ZIL2_SANITIZED
    return __sanitizer_get_current_allocated_bytes();
#elif defined(_WIN32)
    size_t total = 0;
    // Zeroed, since a null entry pointer makes `_heapwalk` start at the first block.
    _HEAPINFO entry{};
    while (_heapwalk(&entry) == _HEAPOK) {
        if (entry._useflag == _USEDENTRY)
            total += entry._size;
    }
    return total;
#else
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped outside the arenas and counted in `hblkhd` alone, so both are
    // needed.
    return info.uordblks + info.hblkhd;
#endif
}

int Holdings::CountThreads()
{
#ifdef _WIN32
    // The snapshot holds the threads of the whole system, hence the comparison of process
    // identifiers below.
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

void ExpectGivenBack(const Holdings& before, size_t toleratedBytes)
{
    Holdings after = Holdings::Now();
    // Each `Now` takes at least 100 ms, so a thread that is slow to vanish gets about two seconds
    // more before it counts as left behind.
    for (int wait = 0; wait < 20 && after.threads > before.threads; ++wait)
        after = Holdings::Now();
    // Memory may shrink, or grow by the tolerance, but the two counts below must match exactly:
    // fewer is a failure too.
    EXPECT_LE(after.bytes, before.bytes + toleratedBytes) << "from " << before.bytes << " bytes in use";
    EXPECT_EQ(after.threads, before.threads);
    EXPECT_EQ(after.windowResources, before.windowResources);
}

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
        // No room at all: after any other opcode the buffer must be just as it was.
        return 0;
    }
}

// Atomic, as several threads may add to them. The destructor of `Abuse` takes each with
// `exchange(0)`, so the next test starts from zero.
std::atomic<int> gEscapedExceptions{0};
std::atomic<int> gOverlongTexts{0};

void ExpectEachExact(const host::Stereo& input, double rate, const std::vector<Heard>& outputs)
{
    const host::Stereo expected = ReferenceCurve::Apply(input, rate);
    for (size_t effect = 0; effect < outputs.size(); ++effect) {
        const Heard& heard = outputs[effect];
        for (int channel : {0, 1}) {
            // With a latency of 100, output frame 16484 is held against reference frame 16384.
            // `Listen` makes the output longer than the input by the latency, so both ranges have
            // the same length.
            const auto start = heard.output[channel].begin() + static_cast<std::ptrdiff_t>(kSettle + heard.latency);
            const std::vector<float> wanted(expected[channel].begin() + kSettle, expected[channel].end());
            EXPECT_LT(ErrorDb({start, heard.output[channel].end()}, wanted), kExactDb)
                << "effect " << effect << ", channel " << channel << " at " << rate << " Hz";
        }
    }
}

void ProcessUntil(Effect& effect, uint32_t seed, const std::atomic<bool>& stop)
{
    Random random(seed);
    std::vector<float> inLeft(kMaxBlock), inRight(kMaxBlock), outLeft(kMaxBlock), outRight(kMaxBlock);
    AEffect& record = effect.Record();
    // One `CallIn` around the whole loop: an exception is counted, and ends this thread's playing.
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
