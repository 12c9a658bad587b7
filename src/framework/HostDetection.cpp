/*
 * Builds one text from the host's vendor and product names, looks it up in a table and stores the
 * resulting id. Some ids also slow the idle rate or turn off the idle timer. `DetectHost` guards
 * `IdentifyHost` so that it does its work once.
 */
#include "framework/HostDetection.h"

#include "framework/HostDetectionSeam.h"
#include "framework/IdlePacing.h"

#include <array>
#include <string>

namespace {

constexpr size_t kMaxHostTextLength = 255;

struct KnownHost {
    EHostId id;
    const char* text;
    bool matchesAnywhere = false;
};

constexpr KnownHost kKnownHosts[] = {
    {kHostAudition, "Adobe Systems - Audition"},
    {kHostSamplitude, "MAGIX - Samplitude"},
    {kHostCubaseVst, "Steinberg - Cubase VST"},
    {kHostNuendo, "Steinberg - Nuendo"},
    {kHostChainer, "Xlutop - Chainer"},
    {kHostCakewalk, "Cakewalk", true},
    {kHostWaveLab, "Steinberg Media Technologies - WaveLab"},
    {kHostPeak, "BIAS - Peak"},
    {kHostVst2Rtas2, "FXpansion - Vst2Rtas2"},
};

std::string AskForText(audioMasterCallback audioMaster, HostOpcode opcode)
{
    // Zero-filled, so a host that writes nothing yields an empty string.
    std::array<char, kMaxHostTextLength + 1> text{};
    audioMaster(nullptr, opcode, 0, 0, text.data(), 0);
    text.back() = '\0';
    return text.data();
}

EHostId LookUp(const std::string& text)
{
    for (const KnownHost& host : kKnownHosts) {
        if (host.matchesAnywhere ? text.find(host.text) != std::string::npos : text == host.text)
            return host.id;
    }
    return kHostOther;
}

} // namespace

void DetectHost(audioMasterCallback audioMaster)
{
    static constinit std::atomic<bool> detected{false};
    // A null callback returns before the flag is set, so a later call can still detect the host.
    if (detected || !audioMaster)
        return;
    IdentifyHost(audioMaster);
    detected = true;
}

void IdentifyHost(audioMasterCallback audioMaster)
{
    const std::string vendor = AskForText(audioMaster, audioMasterGetVendorString);
    const std::string product = AskForText(audioMaster, audioMasterGetProductString);
    // "Steinberg" and "Nuendo" become "Steinberg - Nuendo", the form used in the table.
    const std::string text = product.empty() ? vendor : vendor + " - " + product;

    const EHostId id = LookUp(text.substr(0, kMaxHostTextLength));
    gHostId = id;
    // Other hosts leave the rate as it is, which keeps a limit that was set elsewhere.
    if (id == kHostChainer || id == kHostCakewalk || id == kHostWaveLab)
        gIdleRate = kLimitedIdleRateMs;
    if (id == kHostSamplitude || id == kHostCubaseVst)
        gUseIdleTimer = false;
}
