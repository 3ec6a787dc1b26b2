// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's colour pictures and writes them as the PNG files that
// the programs read at start:
//   draw_program_bitmaps resources/bitmaps
// The rose beside the Graph view's date line (25 x 30), the six toolbar
// images in a row (96 x 16, magenta where the bar shows through) and the
// word-mark of the About box (238 x 63), each also drawn anew at twice and
// three times that size for 192 and 288 DPI (rose@2x.png, rose@3x.png, ...).
// Run it again after changing a picture here and look at the files before
// committing them.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dc_scope.h"
#include "platform/surface.h"

namespace {

// The size the pictures are drawn at: every coordinate and pen width of the
// 96-DPI drawing times this.
int g_scale = 1;

POINT At(POINT p) { return {p.x * g_scale, p.y * g_scale}; }

constexpr COLORREF MAGENTA = RGB(0xFF, 0x00, 0xFF);
constexpr COLORREF BLACK = RGB(0x00, 0x00, 0x00);
constexpr COLORREF WHITE = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF RED = RGB(0xD8, 0x10, 0x20);
constexpr COLORREF DARK_RED = RGB(0x90, 0x00, 0x18);
constexpr COLORREF ROSE_PINK = RGB(0xF0, 0x40, 0x60);
constexpr COLORREF GREEN = RGB(0x20, 0x98, 0x30);
constexpr COLORREF DARK_GREEN = RGB(0x10, 0x60, 0x18);
constexpr COLORREF BLUE = RGB(0x20, 0x50, 0xD0);
constexpr COLORREF ORANGE = RGB(0xFF, 0x90, 0x00);
constexpr COLORREF DARK_ORANGE = RGB(0xC0, 0x60, 0x00);
constexpr COLORREF PURPLE = RGB(0xB0, 0x20, 0x80);
constexpr COLORREF YELLOW = RGB(0xF8, 0xD0, 0x30);
constexpr COLORREF WORDMARK_PINK = RGB(0xE8, 0x3C, 0x8C);
constexpr COLORREF LIGHT_PINK = RGB(0xF8, 0xB0, 0xD0);

// Pen and brush of one colour for the scope; `fill` null: outline only.
struct Ink {
  Ink(HDC dc, COLORREF pen, int width, const COLORREF* fill)
      : penObject(CreatePen(PS_SOLID, width * g_scale, pen)),
        brushObject(fill ? CreateSolidBrush(*fill) : GetStockObject(NULL_BRUSH)),
        pen(dc, penObject),
        brush(dc, brushObject) {}
  platform::GdiObject penObject;
  platform::GdiObject brushObject;
  platform::SelectIn pen;
  platform::SelectIn brush;
};

void Fill(HDC dc, int l, int t, int r, int b, COLORREF c) {
  platform::GdiObject brush(CreateSolidBrush(c));
  RECT rect{l * g_scale, t * g_scale, r * g_scale, b * g_scale};
  FillRect(dc, &rect, static_cast<HBRUSH>(brush.Get()));
}

std::vector<POINT> Scaled(std::initializer_list<POINT> points) {
  std::vector<POINT> out;
  for (POINT p : points) out.push_back(At(p));
  return out;
}

void Line(HDC dc, COLORREF c, int width, std::initializer_list<POINT> points) {
  Ink ink(dc, c, width, nullptr);
  const std::vector<POINT> at = Scaled(points);
  Polyline(dc, at.data(), static_cast<int>(at.size()));
}

void Shape(HDC dc, COLORREF outline, COLORREF fill, std::initializer_list<POINT> points) {
  Ink ink(dc, outline, 1, &fill);
  const std::vector<POINT> at = Scaled(points);
  Polygon(dc, at.data(), static_cast<int>(at.size()));
}

void Oval(HDC dc, COLORREF outline, COLORREF fill, int l, int t, int r, int b) {
  Ink ink(dc, outline, 1, &fill);
  Ellipse(dc, l * g_scale, t * g_scale, r * g_scale, b * g_scale);
}

void DrawRose(HDC dc) {
  Fill(dc, 0, 0, 25, 30, WHITE);
  // Stem and two leaves.
  Line(dc, GREEN, 2, {{12, 11}, {12, 30}});
  Shape(dc, DARK_GREEN, GREEN, {{12, 21}, {8, 16}, {3, 15}, {5, 19}, {9, 21}});
  Shape(dc, DARK_GREEN, GREEN, {{13, 17}, {17, 13}, {22, 12}, {20, 16}, {15, 18}});
  // The bloom: an outer cup, petals folding inwards, a dark heart.
  Oval(dc, DARK_RED, RED, 5, 1, 20, 13);
  Shape(dc, DARK_RED, ROSE_PINK, {{5, 6}, {9, 10}, {12, 12}, {8, 12}, {5, 9}});
  Shape(dc, DARK_RED, ROSE_PINK, {{19, 6}, {16, 10}, {13, 12}, {17, 12}, {19, 9}});
  Oval(dc, DARK_RED, ROSE_PINK, 8, 3, 17, 10);
  Oval(dc, DARK_RED, RED, 10, 4, 15, 8);
  Line(dc, DARK_RED, 1, {{11, 6}, {12, 5}, {14, 6}});
}

void DrawNotes(HDC dc, int x) {
  Shape(dc, BLACK, WHITE, {{x + 2, 1}, {x + 12, 1}, {x + 12, 15}, {x + 2, 15}});
  for (int y : {4, 7, 10}) Line(dc, BLUE, 1, {{x + 4, y}, {x + 11, y}});
  // A pencil across the pad's corner, tip down to the left.
  Shape(dc, BLACK, YELLOW, {{x + 9, 12}, {x + 14, 5}, {x + 16, 7}, {x + 11, 14}});
  Line(dc, BLACK, 1, {{x + 9, 12}, {x + 8, 15}, {x + 11, 14}});
}

// A drop with its point up, its round body `height` tall, centred on cx.
void DrawDrop(HDC dc, int cx, int top, bool small) {
  if (small) {
    Shape(dc, DARK_RED, RED,
          {{cx, top}, {cx + 1, top + 2}, {cx + 3, top + 5}, {cx + 3, top + 7}, {cx + 2, top + 9}, {cx, top + 10},
           {cx - 2, top + 9}, {cx - 3, top + 7}, {cx - 3, top + 5}, {cx - 1, top + 2}});
    return;
  }
  Shape(dc, DARK_RED, RED,
        {{cx, top}, {cx + 1, top + 2}, {cx + 3, top + 5}, {cx + 4, top + 7}, {cx + 4, top + 9}, {cx + 3, top + 11},
         {cx + 1, top + 12}, {cx - 1, top + 12}, {cx - 3, top + 11}, {cx - 4, top + 9}, {cx - 4, top + 7},
         {cx - 3, top + 5}, {cx - 1, top + 2}});
}

void DrawBleeding(HDC dc, int x) {
  DrawDrop(dc, x + 4, 4, true);
  DrawDrop(dc, x + 10, 1, false);
  Line(dc, WHITE, 1, {{x + 8, 8}, {x + 8, 10}});  // a glint
}

void DrawArrowHead(HDC dc, COLORREF c, std::initializer_list<POINT> points) { Shape(dc, c, c, points); }

void DrawPeriod(HDC dc, int x) {
  // Two curved arrows chasing each other round a circle: red on top, blue below.
  Line(dc, RED, 2, {{x + 3, 8}, {x + 3, 6}, {x + 5, 3}, {x + 8, 2}, {x + 11, 3}, {x + 12, 5}});
  DrawArrowHead(dc, RED, {{x + 10, 5}, {x + 15, 5}, {x + 12, 9}});
  Line(dc, BLUE, 2, {{x + 13, 8}, {x + 13, 10}, {x + 11, 13}, {x + 8, 14}, {x + 5, 13}, {x + 4, 11}});
  DrawArrowHead(dc, BLUE, {{x + 6, 11}, {x + 1, 11}, {x + 4, 7}});
}

void DrawOvulation(HDC dc, int x) {
  Oval(dc, DARK_ORANGE, ORANGE, x + 2, 2, x + 15, 15);
  Oval(dc, WHITE, WHITE, x + 5, 5, x + 8, 8);  // a glint
}

void DrawPregnancy(HDC dc, int x) {
  Oval(dc, PURPLE, PURPLE, x + 5, 0, x + 10, 5);
  // A figure in profile: shoulders, a round belly to the right, two legs.
  Shape(dc, PURPLE, PURPLE,
        {{x + 5, 6}, {x + 9, 6}, {x + 10, 8}, {x + 13, 10}, {x + 12, 12}, {x + 10, 13}, {x + 10, 15}, {x + 8, 15},
         {x + 8, 14}, {x + 7, 14}, {x + 7, 15}, {x + 5, 15}, {x + 5, 11}, {x + 4, 9}});
}

void DrawTemperature(HDC dc, int x) {
  Shape(dc, BLACK, WHITE, {{x + 6, 1}, {x + 10, 1}, {x + 10, 11}, {x + 6, 11}});
  Fill(dc, x + 7, 5, x + 9, 12, RED);
  Oval(dc, DARK_RED, RED, x + 4, 9, x + 12, 16);
  for (int y : {3, 5, 7}) Line(dc, BLACK, 1, {{x + 10, y}, {x + 12, y}});
}

void DrawToolbar(HDC dc) {
  Fill(dc, 0, 0, 96, 16, MAGENTA);
  DrawNotes(dc, 0);
  DrawBleeding(dc, 16);
  DrawPeriod(dc, 32);
  DrawOvulation(dc, 48);
  DrawPregnancy(dc, 64);
  DrawTemperature(dc, 80);
}

void DrawWordmark(HDC dc) {
  Fill(dc, 0, 0, 238, 63, WHITE);
  LOGFONTW font{};
  font.lfHeight = -44 * g_scale;
  font.lfWeight = FW_BOLD;
  font.lfItalic = 1;
  platform::GdiObject face(CreateFontIndirectW(&font));
  platform::SelectIn selected(dc, face);
  platform::TextState text(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, WORDMARK_PINK);
  RECT box{0, 0, 238 * g_scale, 56 * g_scale};
  DrawTextW(dc, u"Lunetta", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // A light swash under the name.
  Line(dc, LIGHT_PINK, 2, {{34, 56}, {90, 53}, {150, 53}, {204, 56}});
}

bool Write(const std::string& folder, std::string name, int width, int height, void (*draw)(HDC)) {
  width *= g_scale;
  height *= g_scale;
  if (g_scale > 1) name.insert(name.rfind('.'), "@" + std::to_string(g_scale) + "x");
  platform::Surface picture(width, height);
  HDC dc = platform::CreateSurfaceDC(&picture, {0, 0}, {0, 0, width, height});
  draw(dc);
  platform::DestroySurfaceDC(dc);
  std::string path = folder + "/" + name;
  if (!platform::SaveSurfacePng(picture, path)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  bool ok = true;
  for (g_scale = 1; g_scale <= 3 && ok; ++g_scale) {
    ok = Write(folder, "rose.png", 25, 30, DrawRose) && Write(folder, "toolbar.png", 96, 16, DrawToolbar) &&
         Write(folder, "wordmark.png", 238, 63, DrawWordmark);
  }
  return ok ? 0 : 1;
}
