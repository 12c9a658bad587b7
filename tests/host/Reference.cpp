/*
 * Computes, by direct summation in the time domain, the output that the library's is measured
 * against. One table of two curves feeds both sides: Settings() turns it into parameter values for
 * the effect, and Apply() turns it into a kernel per channel and convolves the input with it. A
 * change to the table therefore moves both together, while the mappings in Settings() and Gain()
 * have to agree with the effect's own.
 */
#include "tests/host/Reference.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kBandCount = 67;

struct ChannelCurve {
    const char* bandPrefix;
    double plateauDb;
    double highPassHz;
    double lowPassHz;
};
// Indexed by channel, in the order Settings() and Apply() use.
constexpr ChannelCurve kCurves[] = {{"Gain L", 5, 200, 4000}, {"Gain R", -2.5, 1000, 9000}};

float FrequencyValue(double hz)
{
    // Logarithmic from 10 Hz at 0 to 30 kHz at 1; 200 Hz gives log 20 / log 3000, about 0.374.
    return static_cast<float>(std::log(hz / 10) / std::log(3000));
}

double Gain(const ChannelCurve& curve, double hz)
{
    // Zero between the two corners. With corners at 200 and 4000 Hz, 100 Hz is one octave outside,
    // so 5 dB falls to -19 dB.
    const double octavesOutside = std::max({0.0, std::log2(curve.highPassHz / hz), std::log2(hz / curve.lowPassHz)});
    return std::pow(10, (curve.plateauDb - 24 * octavesOutside) / 20);
}

/// The taps from the centre outwards: the cosine series of the gains, under a Blackman-Harris window. The kernel is
/// half as long as the transform.
std::vector<double> HalfKernel(const ChannelCurve& curve, double sampleRate, int fftSize)
{
    const int halfKernel = fftSize / 4;
    std::vector<double> cosine(fftSize);
    for (int i = 0; i < fftSize; ++i)
        cosine[i] = std::cos(2 * kPi * i / fftSize);

    std::vector<double> taps(halfKernel + 1);
    for (int bin = 0; bin <= fftSize / 2; ++bin) {
        const bool mirrored = bin > 0 && bin < fftSize / 2;
        // Each bin between the first and the last also stands for its negative frequency, so it
        // counts twice. Bin 0 takes the gain at 10 Hz, since the octaves down to 0 Hz are
        // infinite.
        const double weight = (mirrored ? 2 : 1) * Gain(curve, bin ? bin * sampleRate / fftSize : 10) / fftSize;
        for (int tap = 0; tap <= halfKernel; ++tap)
            taps[tap] += weight * cosine[bin * tap % fftSize];
    }
    for (int tap = 0; tap <= halfKernel; ++tap) {
        const double x = kPi * tap / halfKernel;
        // The factors add up to 1 at the centre tap and fall to 0.00006 at the outermost.
        taps[tap] *= 0.35875 + 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) + 0.01168 * std::cos(3 * x);
    }
    return taps;
}

std::vector<float> Convolve(const std::vector<float>& input, const std::vector<double>& halfKernel)
{
    const int frames = static_cast<int>(input.size());
    const int reach = static_cast<int>(halfKernel.size()) - 1;
    std::vector<float> output(frames);
    for (int frame = 0; frame < frames; ++frame) {
        double sum = 0;
        // The kernel is symmetric, so the distance alone picks the tap and the output isn't
        // delayed. Input beyond either end counts as silence.
        for (int source = std::max(0, frame - reach); source < std::min(frames, frame + reach + 1); ++source)
            sum += input[source] * halfKernel[std::abs(frame - source)];
        output[frame] = static_cast<float>(sum);
    }
    return output;
}

} // namespace

std::vector<std::pair<std::string, float>> ReferenceCurve::Settings()
{
    std::vector<std::pair<std::string, float>> settings;
    for (int channel : {0, 1}) {
        const ChannelCurve& curve = kCurves[channel];
        const std::string number = std::to_string(channel);
        settings.insert(settings.end(), {{"HPF" + number, 1},
                                         {"HPF" + number + " Freq", FrequencyValue(curve.highPassHz)},
                                         {"LPF" + number, 1},
                                         {"LPF" + number + " Freq", FrequencyValue(curve.lowPassHz)}});
        for (int band = 0; band < kBandCount; ++band) {
            const std::string name = curve.bandPrefix + std::string(band < 10 ? "0" : "") + std::to_string(band);
            // The range of 0 to 1 spans -20 to +20 dB: 5 dB becomes 0.625 and -2.5 dB 0.4375.
            settings.emplace_back(name, static_cast<float>(0.5 + curve.plateauDb / 40));
        }
    }
    return settings;
}

host::Stereo ReferenceCurve::Apply(const host::Stereo& input, double sampleRate, int fftSize)
{
    return {Convolve(input[0], HalfKernel(kCurves[0], sampleRate, fftSize)),
            Convolve(input[1], HalfKernel(kCurves[1], sampleRate, fftSize))};
}

host::Stereo Noise(size_t frames)
{
    // Default-seeded, and shared by both channels: the second continues the sequence where the
    // first stopped.
    std::minstd_rand generator;
    host::Stereo noise;
    for (std::vector<float>& channel : noise) {
        channel.resize(frames);
        std::ranges::generate(channel, [&] { return static_cast<float>(0.5 * generator() / generator.max() - 0.25); });
    }
    return noise;
}

double ErrorDb(const std::vector<float>& actual, const std::vector<float>& expected)
{
    if (actual.size() != expected.size())
        return std::numeric_limits<double>::infinity();
    double error = 0;
    double signal = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        error += std::pow(actual[i] - expected[i], 2);
        signal += std::pow(expected[i], 2);
    }
    // These are energies, hence 10 and not 20: -100 dB is an error of 1e-10 of the signal. An
    // exact match with a signal that isn't silent gives minus infinity.
    return 10 * std::log10(error / signal);
}
