// Allocations that fail, while the effect rebuilds its signal objects and while it is made.

#include "tests/desktop/Shell.h"
#include "tests/host/abuse/AbuseFixture.h"
#include "tools/host/EditorWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

using host::EditorWindow;

namespace {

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

} // namespace
