// The whole path of ButtonHashClick since the work moved to a worker thread, on a
// 1 GiB file from the page cache: RunHashJob with the worker, this thread's event
// loop and the progress window (on Qt's offscreen platform) with its updates,
// against the engine alone on the same number of bytes in memory, by turns:
//   BM_JobVsMemory  reports job/memory in wall time as "ratio" (median of the rounds).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "FileStream.h"
#include "HashRun.h"
#include "Ripemd160.h"

namespace {

constexpr std::uint64_t MiB = 1 << 20;
constexpr std::uint64_t GiB = 1 << 30;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The offscreen platform warns about every window feature it lacks.
void QuietHandler(QtMsgType Type, const QMessageLogContext& Context, const QString& Message)
{
    if (!Message.startsWith(QLatin1String("This plugin does not support")))
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(Type, Context, Message)));
}

QApplication& App()
{
    qInstallMessageHandler(QuietHandler);
    static int Argc = 1;
    static char Name[] = "wertspiegel_bench";
    static char* Argv[] = {Name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication Instance(Argc, Argv);
    return Instance;
}

// ButtonHashClick from Init to the digest bytes.
bool HashLikeTheWindow(QWidget& Window, const std::string& Path, std::vector<std::uint8_t>& Digest)
{
    TDCP_ripemd160 Hash;
    Hash.Init();
    TFileStream Stream(Path, Path);
    THashRunResult Run = RunHashJob(&Window, Stream, Hash, QString::fromStdString(Path), {});
    Digest = std::move(Run.Digest);
    return Run.Outcome == THashJob::TOutcome::Done;
}

void BM_JobVsMemory(benchmark::State& State)
{
    App();
    QWidget Window;
    const std::vector<std::uint8_t> Memory = RandomBytes(64 * MiB);
    std::vector<std::uint8_t> JobDigest;
    std::uint8_t Digest[20];
    if (!HashLikeTheWindow(Window, Files().Large, JobDigest)) { // into the page cache
        State.SkipWithError("the job did not finish");
        return;
    }

    std::vector<double> Ratios;
    double JobTime = 0, MemoryTime = 0;
    for (auto _ : State) {
        double Start = Now();
        if (!HashLikeTheWindow(Window, Files().Large, JobDigest)) {
            State.SkipWithError("the job did not finish");
            return;
        }
        const double Job = Now() - Start;
        benchmark::DoNotOptimize(JobDigest.data());
        Start = Now();
        HashMemory(Memory, GiB, Digest);
        const double InMemory = Now() - Start;
        benchmark::DoNotOptimize(Digest);
        JobTime += Job;
        MemoryTime += InMemory;
        Ratios.push_back(InMemory / Job);
    }
    std::sort(Ratios.begin(), Ratios.end());
    const double Bytes = static_cast<double>(GiB) * static_cast<double>(State.iterations());
    State.counters["job_MiBps"] = Bytes / JobTime / MiB;
    State.counters["memory_MiBps"] = Bytes / MemoryTime / MiB;
    State.counters["ratio"] = Ratios[Ratios.size() / 2];
}
BENCHMARK(BM_JobVsMemory)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
