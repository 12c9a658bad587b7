/*
 * Builds the small product that the display tests draw, and the spectra they feed it. DisplayTest
 * acts as the host: it sets the sample rate, opens the editor, attaches the stores to the graph
 * and draws once. Control callbacks collect in `reports` until a test takes them.
 */
#include "tests/displays/Displays.h"

#include "dsp/AlignedBuffer.h"
#include "dsp/FftDescriptor.h"

#include <cmath>
#include <numbers>

namespace {

constexpr CColor kPanelColour{40, 40, 44};
constexpr int kBackTextTop = 30;

} // namespace

DisplayEditor::DisplayEditor(OAEffect& owner)
    : FlipEditor(&owner, kFrontPanelId, kBackPanelId, CRect(0, 0, 0, 0), kBackTextTop)
{
}

DisplayEditor::~DisplayEditor()
{
    // Closed here because virtual calls made from a base class's destructor no longer reach this
    // class's overrides.
    close();
}

void DisplayEditor::AddFrontViewsInner()
{
    graph = AddView(std::make_unique<CCompositeGraph>(kGraphRect, this, nullptr));
    meter = AddView(std::make_unique<CLevelMeter>(kMeterRect, kReadoutHeight, this, nullptr));
}

void DisplayEditor::ControlCallbackInner(EControlCallback kind, CControl* control, float a, float b, float c)
{
    reports.push_back({kind, control, a, b, c});
}

DisplayEffect::DisplayEffect() : OAEffect(FakeHost::Callback, 1, 0)
{
    InstallEditor(std::make_unique<DisplayEditor>(*this));
    InitProgramsAndParameters();
}

void DisplayEffect::processReplacing(float** inputs, float** outputs, int sampleFrames)
{
    for (int channel = 0; channel < kNumChannels; ++channel)
        std::copy_n(inputs[channel], sampleFrames, outputs[channel]);
}

PanelImages::PanelImages()
{
    m_resources.AddImage(DisplayEditor::kFrontPanelId, DisplayEditor::kPanelWidth, DisplayEditor::kPanelHeight,
                         {kPanelColour});
    m_resources.AddImage(DisplayEditor::kBackPanelId, DisplayEditor::kPanelWidth, DisplayEditor::kPanelHeight,
                         {kPanelColour});
}

DisplayTest::DisplayTest()
{
    SetSampleRate(kSampleRate);
    Dispatch(effEditOpen, 0, 0, window.Parent());
    // Has to follow effEditOpen: the graph pointer is null until AddFrontViewsInner has run.
    Graph().SetDataStore(0, &left);
    Graph().SetDataStore(1, &right);
    Draw();
}

DisplayTest::~DisplayTest()
{
    // The stores are declared after the effect and so are destroyed before it; closing in the body
    // comes ahead of both.
    Dispatch(effEditClose);
}

std::vector<DisplayEditor::Report> DisplayTest::TakeReports()
{
    return std::exchange(editor.reports, {});
}

float Spectra::BinFrequency(int fftSize, float sampleRate, float frequency)
{
    const float binWidth = sampleRate / static_cast<float>(fftSize);
    // At 44100 Hz and 4096 points a bin is about 10.77 Hz wide, so 1000 Hz, at 92.88 bins, moves
    // to bin 93, about 1001.3 Hz.
    return std::round(frequency / binWidth) * binWidth;
}

void Spectra::StoreSine(CFrequencyDataStore& store, int fftSize, float sampleRate, float frequency, float amplitude)
{
    const double f = BinFrequency(fftSize, sampleRate, frequency);
    AlignedBuffer<float> samples(fftSize);
    for (int i = 0; i < fftSize; ++i)
        samples[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * f * i / sampleRate));
    // A real signal of fftSize samples has this many distinct bins, from 0 Hz to half the sample
    // rate: 2049 for 4096.
    AlignedBuffer<Complex<float>> bins(fftSize / 2 + 1);
    const FftDescriptor<float> fft(fftSize);
    fft.Forward(bins.data(), samples.data());
    store.StoreValuesForGraph(bins.data(), fftSize);
}
