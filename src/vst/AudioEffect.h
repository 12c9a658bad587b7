#pragma once

#include "vst/AEffEditor.h"
#include "vst/Abi.h"

#include <atomic>
#include <memory>

/// Turns the calls that a host makes through an `AEffect` record into virtual calls, and lets no exception out.
/// Closing the effect through the record deletes this object.
class AudioEffect {
public:
    AudioEffect(audioMasterCallback audioMaster, int numPrograms, int numParams);
    virtual ~AudioEffect() = default;
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    AEffect* getAeffect() { return &m_record; }
    AEffEditor* getEditor() const { return m_editor.get(); }

    virtual void suspend() {}
    virtual void resume() {}
    virtual void setSampleRate(float rate) { m_sampleRate = rate; }
    /// [any] Whatever the host last set, which may be 0.
    float getSampleRate() const { return m_sampleRate; }

    /// [audio] Writes the outputs, which may be the input buffers.
    virtual void processReplacing(float** inputs, float** outputs, int sampleFrames) = 0;
    /// [audio] Adds to the outputs.
    virtual void process(float** inputs, float** outputs, int sampleFrames) = 0;

    virtual void setParameter(int index, float value) = 0;
    virtual float getParameter(int index) const = 0;
    /// Sets a parameter, and reports the change to the host if `isHostParameter`.
    virtual void setParameterAutomated(int index, float value);
    /// Whether the host may hear of edits to `index`.
    virtual bool isHostParameter(int /*index*/) const { return true; }

    // `text` has room for `kParameterTextSize` bytes.
    virtual void getParameterLabel(int /*index*/, char* text) { *text = '\0'; }
    virtual void getParameterDisplay(int /*index*/, char* text) { *text = '\0'; }
    virtual void getParameterName(int /*index*/, char* text) { *text = '\0'; }

    virtual int getProgram() const = 0;
    virtual void setProgram(int program) = 0;
    virtual void setProgramName(const char* name) = 0;
    /// `name` has room for `kProgramNameSize` bytes.
    virtual void getProgramName(char* name) const = 0;

    /// [ui] Lets the host do its idle work while the editor keeps the thread busy.
    void masterIdle() { callHost(audioMasterIdle); }

    /// Writes `value` with as many decimals as fit into `maxLength` characters, and a terminator.
    static void float2string(float value, char* text, int maxLength);

protected:
    virtual intptr_t dispatcher(int opcode, int index, intptr_t value, void* ptr, float opt);

    /// Answers 0 without a host.
    intptr_t callHost(HostOpcode opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0);

    void setEditor(std::unique_ptr<AEffEditor> editor);
    void setNumInputs(int inputs) { m_record.numInputs = inputs; }
    void setNumOutputs(int outputs) { m_record.numOutputs = outputs; }
    void setUniqueID(int32_t id) { m_record.uniqueID = id; }
    void canProcessReplacing(bool state) { setFlag(effFlagsCanReplacing, state); }
    /// [any] The host reads the field when it likes.
    void setInitialDelay(int delay) { std::atomic_ref(m_record.initialDelay) = delay; }

private:
    static intptr_t Dispatch(AEffect* record, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    intptr_t dispatchToEditor(int opcode, int index, intptr_t value, void* ptr, float opt);
    void setFlag(EffectFlags flag, bool state);

    AEffect m_record{};
    const audioMasterCallback m_audioMaster;
    std::atomic<float> m_sampleRate{44100.0f};
    std::unique_ptr<AEffEditor> m_editor;
};
