// Decoding and encoding speed of the text-file layer on ~20 MB inputs: an exchange file that
// is mostly ASCII numbers with a Japanese text now and then, and a text made mostly of kanji.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "platform/TextFile.h"

namespace {

// Each generator appends whole lines until the size reaches at least this many bytes, so an input
// ends on a line break and overshoots by less than one line; the slack added to each reserve call
// covers that overshoot.
constexpr qsizetype kSize = 20 * 1000 * 1000;

// Lines like those the host writes: entity lines of four numbers, attribute commands, and a
// text line in CP932 ("ch ... \"漢字テキスト") every 20 lines.
QByteArray ExchangeLikeCp932() {
    QByteArray b;
    // Reserving once keeps the roughly 20 MB buffer from being reallocated as lines are appended.
    b.reserve(kSize + 200);
    const char* text = "ch 12.5 -3.25 1 0 \"\x8A\xBF\x8E\x9A\x83\x65\x83\x4C\x83\x58\x83\x67\r\n";
    // The index picks the line: i % 20 == 0 gives the text line, 1 the three attribute lines, any
    // other value an entity line; for example, i = 2 gives "1000.25 -250.5 1999.25 125.0625\r\n".
    for (int i = 0; b.size() < kSize; ++i) {
        if (i % 20 == 0) {
            b.append(text);
        } else if (i % 20 == 1) {
            b.append("lg3\r\nly2\r\nlc5\r\n");
        } else {
            b.append(QByteArray::number(1000.0 + i * 0.125, 'g', 15));
            b.append(" -250.5 ");
            b.append(QByteArray::number(2000.0 - i * 0.375, 'g', 15));
            b.append(" 125.0625\r\n");
        }
    }
    return b;
}

// Kanji, hiragana and half-width kana with few ASCII bytes.
QByteArray KanjiHeavyCp932() {
    const char* unit =
        "\x8A\xBF\x8E\x9A\x82\xA9\x82\xC8\x95\x5C\x83\x5C\xB1\xB2\x87\x40\x90\x7D"
        "\x96\xCA\x82\xCC\x95\xB6\x8E\x9A\x97\xF1\x81\x42\r\n";
    QByteArray b;
    b.reserve(kSize + 64);
    while (b.size() < kSize) b.append(unit);
    return b;
}

// The function-local statics are built once, on the first call, so generating the inputs stays
// outside every timed loop and all benchmarks share the same bytes; any argument other than 0
// selects the kanji input.
const QByteArray& Input(int which) {
    static const QByteArray exchange = ExchangeLikeCp932();
    static const QByteArray kanji = KanjiHeavyCp932();
    return which == 0 ? exchange : kanji;
}

void BM_DecodeCp932(benchmark::State& state) {
    const QByteArray& bytes = Input(static_cast<int>(state.range(0)));
    // DoNotOptimize keeps the decoded string alive so the call cannot be dropped as unused.
    for (auto _ : state) benchmark::DoNotOptimize(platform::DecodeCp932(bytes));
    // Throughput is measured in input bytes, so the decode, read and encode runs can be compared.
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetLabel(state.range(0) == 0 ? "exchange-like" : "kanji-heavy");
}
BENCHMARK(BM_DecodeCp932)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadTextFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("JWC_TEMP.TXT");
    const QByteArray& bytes = Input(static_cast<int>(state.range(0)));
    // If the write fails, the benchmark is marked as skipped and its loop runs no iterations.
    if (!platform::WriteFileAtomic(path, bytes)) state.SkipWithError("cannot write input");
    for (auto _ : state) benchmark::DoNotOptimize(platform::ReadTextFile(path));
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetLabel(state.range(0) == 0 ? "exchange-like" : "kanji-heavy");
}
BENCHMARK(BM_ReadTextFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SplitLines(benchmark::State& state) {
    // Decoding happens once, outside the loop, so only the splitting is timed; the byte count
    // still uses the raw input size.
    const QString text = platform::DecodeCp932(Input(0));
    for (auto _ : state) benchmark::DoNotOptimize(platform::SplitLines(text));
    state.SetBytesProcessed(state.iterations() * Input(0).size());
}
BENCHMARK(BM_SplitLines)->Unit(benchmark::kMillisecond);

void BM_EncodeLinesCp932(benchmark::State& state) {
    const QByteArray& bytes = Input(static_cast<int>(state.range(0)));
    // The lines are prepared outside the loop, so each iteration times only the encoding back to
    // bytes.
    const QStringList lines = platform::SplitLines(platform::DecodeCp932(bytes));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::EncodeLines(lines, platform::TextEncoding::Cp932));
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetLabel(state.range(0) == 0 ? "exchange-like" : "kanji-heavy");
}
BENCHMARK(BM_EncodeLinesCp932)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EncodeLinesUtf8(benchmark::State& state) {
    // Only the exchange-like input is used here, and its CP932 size, not the UTF-8 output size, is
    // the byte count.
    const QStringList lines = platform::SplitLines(platform::DecodeCp932(Input(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::EncodeLines(lines, platform::TextEncoding::Utf8Bom));
    state.SetBytesProcessed(state.iterations() * Input(0).size());
}
BENCHMARK(BM_EncodeLinesUtf8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
