// SPDX-License-Identifier: GPL-3.0-or-later
// Glyph fallback: a line of text whose characters the user-interface font
// lacks (CJK and emoji, drawn from fonts fontconfig found for them) against
// lines of the same length that the font has (Latin, and Cyrillic, which
// like the fallback glyphs is not in the ASCII table), with their glyphs
// cached: measured (the lookups alone) and drawn. And the one-time costs: a
// fallback glyph's first use, and the sorting of the installed fonts at the
// process's first fallback. The machine's load drifts: compare the lines with
// --benchmark_enable_random_interleaving=true.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gdi.h"
#include "platform/surface.h"

namespace {

constexpr char16_t LATIN[] = u"Cramps, slept badly.";   // 20 characters
constexpr char16_t CYRILLIC[] = u"Спазмы, плохо спала.";  // 20 characters
constexpr char16_t FALLEN[] = u"腹痛で眠れなかった。🌙🌸😀頭痛が少しある";  // 20 characters, 3 of them two units

class Screen {
 public:
  Screen() : surface_(240, 40) {
    dc_ = platform::CreateSurfaceDC(&surface_, POINT{0, 0}, RECT{0, 0, 240, 40});
    LOGFONTW lf{};
    lf.lfHeight = -12;  // the system font's size
    font_ = CreateFontIndirectW(&lf);
    SelectObject(dc_, font_);
    SetBkMode(dc_, TRANSPARENT);
  }
  ~Screen() {
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    DeleteObject(font_);
    platform::DestroySurfaceDC(dc_);
  }
  int Measure(const std::u16string& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc_, text.c_str(), int(text.size()), &size);
    return size.cx;
  }
  void Draw(const std::u16string& text) { ExtTextOutW(dc_, 2, 2, 0, nullptr, text.c_str(), UINT(text.size()), nullptr); }

 private:
  platform::Surface surface_;
  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
};

enum class Work { MEASURE, DRAW };

void Cached(benchmark::State& state, const char16_t* line, Work work) {
  Screen screen;
  const std::u16string text(line);
  screen.Draw(text);  // every glyph rendered and cached before the clock runs
  for (auto _ : state) {
    if (work == Work::MEASURE) {
      benchmark::DoNotOptimize(screen.Measure(text));
    } else {
      screen.Draw(text);
    }
  }
  state.SetItemsProcessed(state.iterations() * 20);
}

void BM_MeasureLatinLine(benchmark::State& state) { Cached(state, LATIN, Work::MEASURE); }
void BM_MeasureCyrillicLine(benchmark::State& state) { Cached(state, CYRILLIC, Work::MEASURE); }
void BM_MeasureFallbackLine(benchmark::State& state) { Cached(state, FALLEN, Work::MEASURE); }
void BM_DrawLatinLine(benchmark::State& state) { Cached(state, LATIN, Work::DRAW); }
void BM_DrawCyrillicLine(benchmark::State& state) { Cached(state, CYRILLIC, Work::DRAW); }
void BM_DrawFallbackLine(benchmark::State& state) { Cached(state, FALLEN, Work::DRAW); }

// The process's first fallback: fontconfig sorts the installed fonts once
// for the weight, then the character is looked up and rendered. Counts only
// when no fallback came before it: run it alone
// (--benchmark_filter=FirstFallback).
void BM_FirstFallbackOfTheProcess(benchmark::State& state) {
  Screen screen;
  screen.Draw(u"a");  // the user-interface font found and loaded before the clock runs
  for (auto _ : state) screen.Draw(u"一");
}

// Each round draws an ideograph not drawn before in this process (from
// U+4E01 on, across repetitions too): finding its font among the sorted
// installed ones, rendering and caching it.
void BM_FallbackGlyphFirstUse(benchmark::State& state) {
  static char16_t next = 0x4E01;
  Screen screen;
  screen.Draw(u"一");  // the fonts sorted before the clock runs
  for (auto _ : state) screen.Draw(std::u16string(1, next++));
}

BENCHMARK(BM_FirstFallbackOfTheProcess)->Iterations(1);
BENCHMARK(BM_MeasureLatinLine);
BENCHMARK(BM_MeasureCyrillicLine);
BENCHMARK(BM_MeasureFallbackLine);
BENCHMARK(BM_DrawLatinLine);
BENCHMARK(BM_DrawCyrillicLine);
BENCHMARK(BM_DrawFallbackLine);
BENCHMARK(BM_FallbackGlyphFirstUse)->Iterations(4000);

}  // namespace
