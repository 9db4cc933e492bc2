// Throughput of the note record reader and writer, next to memcpy of the same
// bytes (what reading or writing a record can at best cost once it is in
// memory). Each case reports bytes per second of record.
//
// Records: a typical note (a few words) and notes of 1, 4, 16 and 64 KiB of
// text (lines of words with an occasional quote, which the record doubles).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "store/noterecord.h"

namespace {

std::string noteText(std::size_t size) {
    static const char* const words[] = {"milk",    "eggs",    "call", "Anna",     "about", "the",
                                        "\"big\"", "meeting", "on",   "Tuesday,", "9:30"};
    std::string t;
    std::size_t k = 0;
    while (t.size() < size) {
        t += words[k % (sizeof words / sizeof *words)];
        t += (++k % 8 == 0) ? "\r\n" : " ";
    }
    t.resize(size);
    return t;
}

tb::NoteFields fields(std::size_t textSize) {
    tb::NoteFields f;
    f.noteTop = 2400;
    f.noteLeft = 12345;
    f.clientHeight = 2505;
    f.clientWidth = 3060;
    f.text = textSize ? noteText(textSize) : "Shopping\r\nmilk\r\neggs\r\n";
    f.fontSize = 10;
    f.foreColor = -2147483640;
    f.isUp = false;
    f.stripWidth = 3060;
    return f;
}

void BM_Read(benchmark::State& state) {
    const std::string record = tb::writeNoteRecord(fields(state.range(0)));
    for (auto _ : state) {
        tb::NoteFields f;
        int n = tb::readNoteRecord(record, f);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(f.text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * record.size()));
    state.counters["record_bytes"] = static_cast<double>(record.size());
}

void BM_Write(benchmark::State& state) {
    const tb::NoteFields f = fields(state.range(0));
    std::size_t size = 0;
    for (auto _ : state) {
        std::string record = tb::writeNoteRecord(f);
        size = record.size();
        benchmark::DoNotOptimize(record.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["record_bytes"] = static_cast<double>(size);
}

// The floor for either: copying the record's bytes into a fresh buffer.
void BM_Memcpy(benchmark::State& state) {
    const std::string record = tb::writeNoteRecord(fields(state.range(0)));
    std::vector<char> dest(record.size());
    for (auto _ : state) {
        std::memcpy(dest.data(), record.data(), record.size());
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * record.size()));
    state.counters["record_bytes"] = static_cast<double>(record.size());
}

// 0: the typical few-word note.
#define TB_SIZES ->Arg(0)->Arg(1024)->Arg(4096)->Arg(16384)->Arg(65536)
BENCHMARK(BM_Read) TB_SIZES;
BENCHMARK(BM_Write) TB_SIZES;
BENCHMARK(BM_Memcpy) TB_SIZES;

} // namespace

BENCHMARK_MAIN();
