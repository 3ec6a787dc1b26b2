// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing speed: a full repaint of the 240 x 320 screen, and a full-screen
// FillRect on a large phone screen against memset of the same buffer.
#include <benchmark/benchmark.h>

#include <cstring>

#include "platform/gdi.h"
#include "platform/surface.h"

namespace {

// What a busy paint of the diary does: 50 shapes, lines and fills of a few
// sizes, and 20 lines of text of the system font and a bold one made for the
// paint, as the agenda makes its own.
void BM_FullRepaint240x320(benchmark::State& state) {
  platform::Surface screen(240, 320);
  HBRUSH colours[3] = {CreateSolidBrush(RGB(255, 255, 128)), CreateSolidBrush(RGB(170, 170, 255)),
                       CreateSolidBrush(RGB(255, 200, 160))};
  HPEN wide = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  HPEN dashed = CreatePen(PS_DASH, 0, RGB(128, 128, 128));
  const char16_t line[] = u"Cycle start. Ovulation possible. 12";
  const int lineLength = int(sizeof line / sizeof line[0]) - 1;
  for (auto _ : state) {
    HDC dc = platform::CreateSurfaceDC(&screen, POINT{0, 0}, RECT{0, 0, 240, 320});
    RECT all{0, 0, 240, 320};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    LOGFONTW bold{};
    bold.lfHeight = 14;
    bold.lfWeight = FW_BOLD;
    HFONT boldFont = CreateFontIndirectW(&bold);
    for (int i = 0; i < 10; ++i) {  // 5 primitives a round
      int y = i * 32;
      SelectObject(dc, colours[i % 3]);
      Rectangle(dc, 2, y, 40, y + 30);
      RoundRect(dc, 44, y + 2, 120, y + 28, 12, 12);
      Ellipse(dc, 124, y + 4, 146, y + 26);
      SelectObject(dc, i % 2 ? wide : dashed);
      MoveToEx(dc, 150, y, nullptr);
      LineTo(dc, 238, y + 30);
      SelectObject(dc, GetStockObject(BLACK_PEN));
      POINT arrow[] = {{190, y + 1}, {186, y + 5}, {188, y + 5}, {188, y + 13},
                       {192, y + 13}, {192, y + 5}, {194, y + 5}, {190, y + 1}};
      Polygon(dc, arrow, 8);
    }
    SetBkMode(dc, TRANSPARENT);
    for (int i = 0; i < 20; ++i) {
      HGDIOBJ old = i % 4 == 0 ? SelectObject(dc, boldFont) : nullptr;
      ExtTextOutW(dc, 4, i * 16, 0, nullptr, line, lineLength, nullptr);
      if (old) SelectObject(dc, old);
    }
    DeleteObject(boldFont);
    platform::DestroySurfaceDC(dc);
    benchmark::DoNotOptimize(screen.pixels.data());
  }
  for (HBRUSH b : colours) DeleteObject(b);
  DeleteObject(wide);
  DeleteObject(dashed);
}
BENCHMARK(BM_FullRepaint240x320)->Unit(benchmark::kMicrosecond);

void BM_FillRect1080x1920(benchmark::State& state) {
  platform::Surface screen(1080, 1920);
  HDC dc = platform::CreateSurfaceDC(&screen, POINT{0, 0}, RECT{0, 0, 1080, 1920});
  HBRUSH brushes[2] = {static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
                       static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))};
  RECT all{0, 0, 1080, 1920};
  int i = 0;
  for (auto _ : state) {
    FillRect(dc, &all, brushes[i++ & 1]);
    benchmark::DoNotOptimize(screen.pixels.data());
    benchmark::ClobberMemory();
  }
  platform::DestroySurfaceDC(dc);
  state.SetBytesProcessed(state.iterations() * 1080 * 1920 * 4);
}
BENCHMARK(BM_FillRect1080x1920)->Unit(benchmark::kMicrosecond);

void BM_Memset1080x1920(benchmark::State& state) {
  platform::Surface screen(1080, 1920);
  int i = 0;
  for (auto _ : state) {
    std::memset(screen.pixels.data(), (i++ & 1) ? 0xFF : 0x00, screen.pixels.size() * 4);
    benchmark::DoNotOptimize(screen.pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 1080 * 1920 * 4);
}
BENCHMARK(BM_Memset1080x1920)->Unit(benchmark::kMicrosecond);

}  // namespace
