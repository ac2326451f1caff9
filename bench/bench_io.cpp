// Loading and saving a generated drawing of 1,000,000 entities, each against the least work
// that gives the same result, and the memory the load needs at its peak against the file's
// size.
//
// Load: LoadExchangeFile against reading the file's bytes and parsing every number token with
// std::from_chars. Save: EmitLine("hd") + WriteAllEntities + SaveExchangeFile of the loaded drawing
// (after BeginOutput) against formatting the same numbers with std::to_chars (15 significant
// digits), copying the other tokens' bytes, and writing the bytes as durably as the program does
// (fsync, then rename over the target). Peak memory: the model is loaded in a forked child;
// its peak resident size (VmHWM) less its resident size just before the load (VmRSS, after
// the heap's free pages were handed back and the peak reset) is the load's peak.
//
// Times are processor times, as in MeasurePair; the wall-clock times come along as counters.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

#include "bench/BenchMeasure.h"
#include "model/Drawing.h"

namespace {

constexpr long kEntities = 1000000;

std::string ReadBytes(const std::string& path) {
    std::string bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) std::abort();
    std::fseek(f, 0, SEEK_END);
    bytes.resize(static_cast<std::size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    return bytes;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool StartsNumber(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Calls num(value) for every token std::from_chars takes whole, other(begin, end) for every
// other token, and eol() at every line end.
template <class Num, class Other, class Eol>
void ScanTokens(const std::string& bytes, Num&& num, Other&& other, Eol&& eol) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        if (*p == '\n') {
            eol();
            ++p;
            continue;
        }
        if (IsBlank(*p)) {
            ++p;
            continue;
        }
        const char* q = p;
        while (q < end && !IsBlank(*q)) ++q;
        double v = 0.0;
        if (StartsNumber(*p)) {
            const auto r = std::from_chars(p, q, v);
            if (r.ec == std::errc() && r.ptr == q) {
                num(v);
                p = q;
                continue;
            }
        }
        other(p, q);
        p = q;
    }
}

// The least work of a load: the bytes, and every number in them.
double LoadBaseline(const std::string& path) {
    const std::string bytes = ReadBytes(path);
    double sum = 0.0;
    ScanTokens(
        bytes, [&](double v) { sum += v; }, [](const char*, const char*) {}, [] {});
    return sum;
}

// The tokens of a file in order, for the save baseline: numbers as values, the other tokens
// as bytes, and the line ends.
struct TokenStream {
    enum Op : std::uint8_t { kNum, kText, kEol };
    std::vector<Op> ops;
    std::vector<double> nums;
    std::vector<std::string> texts;
};

TokenStream Tokens(const std::string& bytes) {
    TokenStream t;
    ScanTokens(
        bytes,
        [&](double v) {
            t.ops.push_back(TokenStream::kNum);
            t.nums.push_back(v);
        },
        [&](const char* b, const char* e) {
            t.ops.push_back(TokenStream::kText);
            t.texts.emplace_back(b, e);
        },
        [&] { t.ops.push_back(TokenStream::kEol); });
    return t;
}

void WriteDurably(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w <= 0) std::abort();
        done += static_cast<std::size_t>(w);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) std::abort();
    if (std::rename(tmp.c_str(), path.c_str()) != 0) std::abort();
}

// The least work of a save: the numbers formatted, the other tokens copied, the bytes written.
void SaveBaseline(const TokenStream& t, std::string& out, const std::string& path) {
    out.clear();
    std::size_t ni = 0, ti = 0;
    bool lineStart = true;
    char buf[32];
    for (const TokenStream::Op op : t.ops) {
        if (op == TokenStream::kEol) {
            out += "\r\n";
            lineStart = true;
            continue;
        }
        if (!lineStart) out += ' ';
        lineStart = false;
        if (op == TokenStream::kNum) {
            const auto r =
                std::to_chars(buf, buf + sizeof buf, t.nums[ni++], std::chars_format::general, 15);
            out.append(buf, r.ptr);
        } else {
            out += t.texts[ti++];
        }
    }
    WriteDurably(path, out);
}

// As MeasurePair (processor time), with an untimed step before each round of the program.
// The fastest wall-clock times and their ratio are reported too (program_wall_ms,
// baseline_wall_ms, wall_ratio): they include waiting for the disk, which processor time
// does not.
template <class Reset, class Program, class Baseline>
void MeasurePairReset(benchmark::State& state, Reset&& reset, Program&& program,
                      Baseline&& baseline) {
    double cpu[2] = {1e300, 1e300};
    double wall[2] = {1e300, 1e300};
    for (auto _ : state) {
        reset();
        const double c0 = ProcessCpuMs(), w0 = WallMs();
        program();
        const double c1 = ProcessCpuMs(), w1 = WallMs();
        baseline();
        const double c2 = ProcessCpuMs(), w2 = WallMs();
        cpu[0] = std::min(cpu[0], c1 - c0);
        cpu[1] = std::min(cpu[1], c2 - c1);
        wall[0] = std::min(wall[0], w1 - w0);
        wall[1] = std::min(wall[1], w2 - w1);
    }
    state.counters["program_ms"] = cpu[0];
    state.counters["baseline_ms"] = cpu[1];
    state.counters["ratio"] = cpu[0] / cpu[1];
    state.counters["program_wall_ms"] = wall[0];
    state.counters["baseline_wall_ms"] = wall[1];
    state.counters["wall_ratio"] = wall[0] / wall[1];
}

void Load(benchmark::State& state, bool utf8) {
    const std::string path = BenchDrawingPath(kEntities, utf8);
    const QString fn = QString::fromStdString(path);
    std::unique_ptr<Drawing> jg;
    double sum = 0.0;
    MeasurePairReset(
        state, [&] { jg.reset(); },
        [&] {
            jg = std::make_unique<Drawing>();
            jg->LoadExchangeFile(fn);
        },
        [&] { sum += LoadBaseline(path); });
    benchmark::DoNotOptimize(sum);
    state.counters["entities"] = jg ? jg->Entities().order.Count() : 0;
}

void Measure_Load1M(benchmark::State& state) {
    Load(state, false);
}
BENCHMARK(Measure_Load1M)->Unit(benchmark::kMillisecond)->Iterations(5);

void Measure_Load1MUtf8(benchmark::State& state) {
    Load(state, true);
}
BENCHMARK(Measure_Load1MUtf8)->Unit(benchmark::kMillisecond)->Iterations(5);

void Measure_Save1M(benchmark::State& state) {
    const std::string path = BenchDrawingPath(kEntities, false);
    Drawing jg;
    jg.LoadExchangeFile(QString::fromStdString(path));
    const TokenStream tokens = Tokens(ReadBytes(path));
    QTemporaryDir dir;
    const QString fn = dir.filePath("JWC_TEMP.TXT");
    const std::string basePath = QDir(dir.path()).filePath("baseline.txt").toStdString();
    std::string out;
    MeasurePairReset(
        state,
        [&] {
            // The previous round's lines are freed and the heap tidied, as it is when OK is
            // pressed after a load (else the first allocation of the round pays for sorting
            // a million freed lines).
            jg.DropOutput();
            malloc_trim(0);
            jg.BeginOutput();
        },
        [&] {
            jg.EmitLine(QStringLiteral("hd"));
            jg.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
            jg.SaveExchangeFile(fn);
        },
        [&] { SaveBaseline(tokens, out, basePath); });
    state.counters["lines"] = jg.Output().Count();
}
BENCHMARK(Measure_Save1M)->Unit(benchmark::kMillisecond)->Iterations(5);

// A value of /proc/self/status in bytes ("VmHWM", "VmRSS"), -1 when missing.
long long StatusBytes(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t keyLen = std::strlen(key);
    while (std::getline(in, line)) {
        if (line.compare(0, keyLen, key) == 0 && line.size() > keyLen && line[keyLen] == ':')
            return std::stoll(line.substr(keyLen + 1)) * 1024;
    }
    return -1;
}

// In a child process: the peak resident bytes the load adds, -1 on failure.
long long LoadPeakInChild(const QString& fn) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::close(fds[0]);
        malloc_trim(0);  // free heap pages of earlier work are not resident any more
        {
            std::ofstream clear("/proc/self/clear_refs");
            clear << "5";  // resets VmHWM to the current resident size
        }
        const long long before = StatusBytes("VmRSS");
        long long peak = -1;
        {
            Drawing jg;
            jg.LoadExchangeFile(fn);
            peak = StatusBytes("VmHWM");
            if (jg.Entities().order.Count() < kEntities) peak = -1;
        }
        const long long delta = (before < 0 || peak < 0) ? -1 : peak - before;
        const ssize_t w = ::write(fds[1], &delta, sizeof delta);
        ::_exit(w == sizeof delta ? 0 : 1);
    }
    ::close(fds[1]);
    long long delta = -1;
    if (::read(fds[0], &delta, sizeof delta) != sizeof delta) delta = -1;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return delta;
}

void Measure_LoadPeakMemory1M(benchmark::State& state) {
    const std::string path = BenchDrawingPath(kEntities, false);
    const QString fn = QString::fromStdString(path);
    double peakMb = 1e300;
    for (auto _ : state) peakMb = std::min(peakMb, LoadPeakInChild(fn) / 1e6);
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    const double fileMb = static_cast<double>(f.tellg()) / 1e6;
    state.counters["program_ms"] = peakMb;  // run.sh's columns: peak and file size in MB
    state.counters["baseline_ms"] = fileMb;
    state.counters["ratio"] = peakMb / fileMb;
    state.counters["peak_mb"] = peakMb;
    state.counters["file_mb"] = fileMb;
}
BENCHMARK(Measure_LoadPeakMemory1M)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
