// SPDX-License-Identifier: GPL-3.0-or-later
// gallery [FILE.png]: draws every drawing primitive, pen, mixing mode, blit and
// font case of the platform into one picture (gallery.png by default), for a
// person to look at. Exits 1 when a call fails or the picture cannot be saved.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/surface.h"

namespace {

// A 3 by 4 grid of 200 x 150 panels, so the sheet is 600 x 600 pixels.
constexpr int PANEL_WIDTH = 200, PANEL_HEIGHT = 150, kColumns = 3, kRows = 4;
constexpr COLORREF BLACK = RGB(0, 0, 0), WHITE = RGB(255, 255, 255);
constexpr COLORREF RED = RGB(220, 30, 30), BLUE = RGB(40, 70, 210), GREEN = RGB(30, 160, 60);
constexpr COLORREF YELLOW = RGB(255, 255, 128), PINK = RGB(240, 130, 170), kGrey = RGB(128, 128, 128);

// Counts failed DRAW calls and failed selections in Use; any count above zero makes main exit 1
// after the picture is saved.
int failures = 0;

// Every call whose result says it failed is reported; the program then exits 1.
#define DRAW(call)                                                   \
  do {                                                               \
    if (!(call)) {                                                   \
      std::fprintf(stderr, "gallery: %s failed (line %d)\n", #call, __LINE__); \
      ++failures;                                                    \
    }                                                                \
  } while (0)

// Every font uses the face "System"; escapement and orientation are set equal and are in tenths of
// a degree, so 900 turns the text a quarter turn.
HFONT Font(LONG height, LONG weight = FW_NORMAL, BYTE italic = 0, LONG escapement = 0, BYTE underline = 0,
           BYTE strike = 0) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strike;
  lf.lfEscapement = lf.lfOrientation = escapement;
  const char16_t face[] = u"System";
  // sizeof counts the terminator too, so the face name ends with a zero.
  for (size_t i = 0; i < sizeof face / sizeof face[0]; ++i) lf.lfFaceName[i] = face[i];
  return CreateFontIndirectW(&lf);
}

// Counts the units up to the terminator and draws at (x, y) with no clip rectangle and no spacing
// array.
void Text(HDC dc, int x, int y, const char16_t* text) {
  int n = 0;
  while (text[n]) ++n;
  DRAW(ExtTextOutW(dc, x, y, 0, nullptr, text, UINT(n), nullptr));
}

// Selects objects for the length of a scope and deletes the ones it made.
class Use {
 public:
  // Saves what was selected before; a null previous object counts as a failure. Pass owned as
  // false for stock objects, which must not be deleted.
  Use(HDC dc, HGDIOBJ object, bool owned = true) : dc_(dc), object_(object), owned_(owned) {
    previous_ = SelectObject(dc, object);
    if (!previous_) ++failures;
  }
  // Puts the previous object back first, so the object is no longer selected in the DC when it is
  // deleted.
  ~Use() {
    SelectObject(dc_, previous_);
    if (owned_) DeleteObject(object_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_, previous_;
  bool owned_;
};

// One rectangle in each pen and brush case; each inner scope ends by restoring the pink brush or
// black pen for the next case.
void Rectangles(HDC dc) {
  Use brush(dc, CreateSolidBrush(PINK));
  DRAW(Rectangle(dc, 10, 24, 50, 54));
  {
    Use pen(dc, GetStockObject(NULL_PEN), false);
    DRAW(Rectangle(dc, 60, 24, 100, 54));
  }
  {
    Use hollow(dc, GetStockObject(NULL_BRUSH), false);
    DRAW(Rectangle(dc, 110, 24, 150, 54));
  }
  {
    Use pen(dc, CreatePen(PS_SOLID, 3, BLUE));
    DRAW(Rectangle(dc, 12, 68, 48, 98));
  }
  {
    // A dashed pen of width 0 draws one pixel wide.
    Use pen(dc, CreatePen(PS_DASH, 0, BLACK));
    DRAW(Rectangle(dc, 60, 66, 100, 100));
  }
  // FillRect takes the brush directly without selecting it, so it is deleted by hand.
  HBRUSH green = CreateSolidBrush(GREEN);
  RECT fill{110, 66, 150, 100};
  DRAW(FillRect(dc, &fill, green));
  DeleteObject(green);
  Text(dc, 8, 104, u"pen and brush, null pen,");
  Text(dc, 8, 118, u"null brush; wide pen, dashed");
  Text(dc, 8, 132, u"pen; FillRect");
}

// Twenty-four spokes of length 40 from (50, 72), one every 15 degrees; y grows downwards, so i = 6
// (a = pi/2) ends at (50, 112).
void Lines(HDC dc) {
  for (int i = 0; i < 24; ++i) {
    double a = i * 3.14159265358979 / 12;
    DRAW(MoveToEx(dc, 50, 72, nullptr));
    DRAW(LineTo(dc, 50 + int(std::lround(40 * std::cos(a))), 72 + int(std::lround(40 * std::sin(a)))));
  }
  POINT zigzag[] = {{110, 30}, {125, 110}, {140, 30}, {155, 110}, {170, 30}, {185, 110}};
  {
    Use pen(dc, CreatePen(PS_SOLID, 1, RED));
    DRAW(Polyline(dc, zigzag, 6));
  }
  Text(dc, 8, 120, u"LineTo fan, Polyline");
}

// Pen widths 1 to 6, each line sloping more: w = 6 runs from (10, 80) to (70, 95).
void Pens(HDC dc) {
  for (int w = 1; w <= 6; ++w) {
    Use pen(dc, CreatePen(PS_SOLID, w, BLUE));
    DRAW(MoveToEx(dc, 10, 20 + w * 10, nullptr));
    DRAW(LineTo(dc, 70, 20 + w * 10 + (w - 1) * 3));
  }
  {
    Use pen(dc, CreatePen(PS_DASH, 0, BLACK));
    // In opaque mode the gaps of a dashed line take the background colour, yellow here; the second
    // line is drawn transparent and leaves them unpainted.
    SetBkColor(dc, YELLOW);
    DRAW(MoveToEx(dc, 10, 100, nullptr));
    DRAW(LineTo(dc, 190, 100));
    SetBkMode(dc, TRANSPARENT);
    DRAW(MoveToEx(dc, 10, 106, nullptr));
    DRAW(LineTo(dc, 190, 106));
    // Restores the defaults so the captions below draw on white.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, WHITE);
  }
  // The raised edge of a toggle button: two 4-pixel polylines.
  HBRUSH face = CreateSolidBrush(RGB(168, 152, 144));
  RECT button{110, 30, 180, 80};
  DRAW(FillRect(dc, &button, face));
  DeleteObject(face);
  {
    // Light edge on the left and top, dark edge on the bottom and right.
    Use light(dc, CreatePen(PS_SOLID, 4, RGB(216, 208, 200)));
    POINT l[] = {{110, 80}, {110, 30}, {180, 30}};
    DRAW(Polyline(dc, l, 3));
  }
  {
    Use dark(dc, CreatePen(PS_SOLID, 4, RGB(120, 96, 88)));
    POINT d[] = {{110, 80}, {180, 80}, {180, 30}};
    DRAW(Polyline(dc, d, 3));
  }
  Text(dc, 8, 116, u"widths 1-6; dashed: opaque,");
  Text(dc, 8, 130, u"transparent; 4-pixel edges");
}

// The first three ellipses are 7 x 7, 11 x 11 and 40 x 24, as the caption says; RoundRect's
// corners are 20 x 20 ellipses.
void Rounds(HDC dc) {
  Use brush(dc, CreateSolidBrush(YELLOW));
  DRAW(Ellipse(dc, 8, 22, 15, 29));
  DRAW(Ellipse(dc, 20, 22, 31, 33));
  DRAW(Ellipse(dc, 36, 22, 76, 46));
  DRAW(RoundRect(dc, 84, 22, 150, 50, 20, 20));
  {
    Use pen(dc, CreatePen(PS_SOLID, 3, RED));
    DRAW(Ellipse(dc, 10, 56, 60, 96));
  }
  {
    Use pen(dc, CreatePen(PS_DASH, 0, BLACK));
    DRAW(Ellipse(dc, 66, 56, 110, 96));
  }
  {
    // Two Use objects in one scope are undone in reverse order: the brush first, then the pen.
    Use pen(dc, GetStockObject(NULL_PEN), false);
    Use bubble(dc, CreateSolidBrush(PINK));
    DRAW(RoundRect(dc, 116, 56, 152, 96, 14, 14));
  }
  Text(dc, 8, 104, u"ellipses 7, 11, 40 x 24,");
  Text(dc, 8, 118, u"rounded; wide pen, dashed,");
  Text(dc, 8, 132, u"null pen (a text bubble)");
}

void Polygons(HDC dc) {
  Use brush(dc, CreateSolidBrush(GREEN));
  // The five points joined in order cross each other; in alternate fill mode the inner pentagon is
  // enclosed twice and stays unfilled.
  POINT star[] = {{40, 22}, {58, 80}, {10, 44}, {70, 44}, {22, 80}};
  DRAW(Polygon(dc, star, 5));
  {
    Use white(dc, GetStockObject(WHITE_BRUSH), false);
    int x = 100, top = 20;
    // An upward arrow nine pixels wide and twelve tall; the last point repeats the first to close
    // the outline.
    POINT arrow[] = {{x, top + 1},      {x - 4, top + 5},  {x - 2, top + 5}, {x - 2, top + 13},
                     {x + 2, top + 13}, {x + 2, top + 5}, {x + 4, top + 5}, {x, top + 1}};
    DRAW(Polygon(dc, arrow, 8));
    // The head's tip is the end of the line drawn just before it, (140, 70).
    POINT head[] = {{140, 70}, {128, 71}, {133, 63}, {140, 70}};
    DRAW(MoveToEx(dc, 96, 50, nullptr));
    DRAW(LineTo(dc, 140, 70));
    DRAW(Polygon(dc, head, 4));
  }
  {
    // The white brush's scope has ended, so the triangle is filled with the panel's green brush.
    Use pen(dc, CreatePen(PS_SOLID, 5, BLUE));
    POINT triangle[] = {{90, 90}, {150, 90}, {120, 110}};
    DRAW(Polygon(dc, triangle, 3));
  }
  Text(dc, 8, 118, u"star (alternate fill), arrows,");
  Text(dc, 8, 132, u"triangle with a 5-pixel pen");
}

// Eight 25-pixel bands across the panel's full 200-pixel width, as a background for the mixing
// tests.
void Stripes(HDC dc, int top, int bottom) {
  const COLORREF colours[] = {RED, YELLOW, GREEN, BLUE, WHITE, BLACK, PINK, kGrey};
  for (int i = 0; i < 8; ++i) {
    HBRUSH b = CreateSolidBrush(colours[i]);
    RECT r{i * 25, top, i * 25 + 25, bottom};
    DRAW(FillRect(dc, &r, b));
    DeleteObject(b);
  }
}

void NotXor(HDC dc) {
  Stripes(dc, 20, 100);
  // Each drawing with a black pen or brush in this mode inverts the pixels beneath it, so a second
  // identical drawing restores them.
  SetROP2(dc, R2_NOTXORPEN);
  auto band = [&](int x, int y) {
    Use black(dc, GetStockObject(BLACK_BRUSH), false);
    DRAW(Rectangle(dc, x - 3, y - 3, x + 4, y + 4));
    Use dashed(dc, CreatePen(PS_DASH, 0, BLACK));
    POINT line[] = {{x - 30, y + 20}, {x, y}, {x + 30, y + 15}};
    DRAW(Polyline(dc, line, 3));
  };
  band(50, 45);
  band(150, 45);
  band(150, 45);  // the second drawing erases the first
  // Back to plain copying before the captions.
  SetROP2(dc, R2_COPYPEN);
  Text(dc, 8, 104, u"R2_NOTXORPEN drag band:");
  Text(dc, 8, 118, u"drawn once (left) and twice");
  Text(dc, 8, 132, u"(right, so erased)");
}

void MixModes(HDC dc) {
  Stripes(dc, 20, 96);
  // Loops over all 16 mix modes, R2_BLACK (1) to R2_WHITE (16); each 3-pixel line lies 4 pixels
  // below the last, so mode 1 is at y 24 and mode 16 at y 84, and each crosses every stripe.
  for (int mode = R2_BLACK; mode <= R2_WHITE; ++mode) {
    SetROP2(dc, mode);
    Use pen(dc, CreatePen(PS_SOLID, 3, BLUE));
    int y = 22 + (mode - 1) * 4 + 2;
    DRAW(MoveToEx(dc, 2, y, nullptr));
    DRAW(LineTo(dc, PANEL_WIDTH - 2, y));
  }
  SetROP2(dc, R2_COPYPEN);
  Text(dc, 8, 104, u"a blue pen in all 16 modes,");
  Text(dc, 8, 118, u"R2_BLACK at the top down");
  Text(dc, 8, 132, u"to R2_WHITE");
}

void Blits(HDC dc) {
  // A 12 x 12 monochrome drop: black on white.
  static const char drop[] =
      "......#....."
      "......#....."
      ".....###...."
      ".....###...."
      "....#####..."
      "...##.####.."
      "...#.#####.."
      "..##.######."
      "..#########."
      "..#########."
      "...#######.."
      ".....###....";
  // Two bytes per 12-pixel row, which is also the word-aligned row size a monochrome bitmap needs.
  unsigned char bits[12 * 2] = {};
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) {
      // Set bits mark the white background and cleared bits the drop; the leftmost pixel is the
      // top bit, so x = 9 sets 0x40 in the row's second byte.
      if (drop[y * 12 + x] != '#') bits[y * 2 + x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
    }
  }
  HBITMAP picture = CreateBitmap(12, 12, 1, 1, bits);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, picture);
  // A monochrome source draws its 0 bits in the text colour and its 1 bits in the background
  // colour: black on white here, then blue on yellow.
  DRAW(BitBlt(dc, 8, 24, 12, 12, memory, 0, 0, SRCCOPY));
  SetTextColor(dc, BLUE);
  SetBkColor(dc, YELLOW);
  DRAW(BitBlt(dc, 26, 24, 12, 12, memory, 0, 0, SRCCOPY));
  SetTextColor(dc, BLACK);
  SetBkColor(dc, WHITE);
  // As the agenda draws: the drop ORed onto a box of its colour, a mark ANDed.
  const COLORREF boxes[] = {RGB(0, 0, 255), RGB(85, 85, 255), RGB(170, 170, 255)};
  // ORing keeps each box's colour where the drop is black and turns the rest white, so the drop
  // takes the box's colour.
  for (int i = 0; i < 3; ++i) {
    HBRUSH b = CreateSolidBrush(boxes[i]);
    RECT box{50 + i * 18, 24, 62 + i * 18, 36};
    DRAW(FillRect(dc, &box, b));
    DeleteObject(b);
    DRAW(BitBlt(dc, 50 + i * 18, 24, 12, 12, memory, 0, 0, SRCPAINT));
  }
  HBRUSH orange = CreateSolidBrush(RGB(255, 128, 0));
  RECT box{112, 24, 124, 36};
  DRAW(FillRect(dc, &box, orange));
  DeleteObject(orange);
  // ANDing leaves the drop black and the white bits orange.
  DRAW(BitBlt(dc, 112, 24, 12, 12, memory, 0, 0, SRCAND));
  // 12 x 12 stretched to 36 x 36, three times the size.
  DRAW(StretchBlt(dc, 8, 44, 36, 36, memory, 0, 0, 12, 12, SRCCOPY));
  // A negative width mirrors the drop from x 86 leftwards to x 50; the height 48 stretches it four
  // times.
  DRAW(StretchBlt(dc, 86, 44, -36, 48, memory, 0, 0, 12, 12, SRCCOPY));
  // The bitmap is selected out before it and the memory DC are deleted.
  SelectObject(memory, old);
  DeleteObject(picture);
  DeleteDC(memory);
  Text(dc, 8, 104, u"monochrome in two colours;");
  Text(dc, 8, 118, u"SRCPAINT, SRCAND; stretched");
  Text(dc, 8, 132, u"3 times, mirrored");
}

// Negative heights ask for a character height and positive ones for a cell height; the null font
// draws with the DC's default font.
void Fonts(HDC dc) {
  struct Sample {
    HFONT font;
    const char16_t* text;
  } samples[] = {
      {Font(-9), u"-9: Cycle start. 0123"},
      {nullptr, u"system: Ovulation possible."},
      {Font(16), u"16 cell: Temp \u00b0F"},
      {Font(-20), u"-20: Lunetta"},
      {Font(18, FW_BOLD), u"bold 18: Diary"},
      {Font(15, FW_HEAVY, 1), u"heavy 15 italic"},
      {Font(-13, FW_NORMAL, 1), u"italic: Graph view"},
      {Font(-13, FW_NORMAL, 0, 0, 1, 1), u"underline, strike"},
  };
  int y = 18;
  for (const Sample& s : samples) {
    HGDIOBJ old = s.font ? SelectObject(dc, s.font) : nullptr;
    TEXTMETRICW tm{};
    DRAW(GetTextMetricsW(dc, &tm));
    Text(dc, 6, y, s.text);
    // Each line moves down by the height of the font it was drawn in.
    y += tm.tmHeight;
    if (s.font) {
      SelectObject(dc, old);
      DeleteObject(s.font);
    }
  }
}

void Turned(HDC dc) {
  const char16_t* months[] = {u"Jan", u"Feb", u"Mar"};
  const COLORREF colours[] = {RGB(200, 220, 255), RGB(200, 255, 220), RGB(255, 230, 200)};
  // 2700 tenths of a degree makes the text run downwards with the tops of its letters facing
  // right.
  HFONT down = Font(-13, FW_THIN, 0, 2700);
  SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < 3; ++i) {
    Use brush(dc, CreateSolidBrush(colours[i]));
    int top = 20 + i * 40;
    DRAW(Rectangle(dc, 10, top, 28, top + 41));
    HFONT upright = Font(-13, FW_THIN);
    HGDIOBJ old = SelectObject(dc, upright);
    SIZE size{};
    // The upright font measures the name: cx is its length, which lies down the band once turned,
    // and cy its height, which lies across it.
    DRAW(GetTextExtentPoint32W(dc, months[i], 3, &size));
    SelectObject(dc, down);
    // The turned glyphs lie to the left of their origin, so it moves right by their height; a
    // 22-pixel name in a 40-pixel band starts 9 pixels down.
    Text(dc, 10 + size.cy, top + (40 - size.cx) / 2, months[i]);
    SelectObject(dc, old);
    DeleteObject(upright);
  }
  DeleteObject(down);
  // 900 turns the text upwards, and 1800 draws it upside down, leftwards from x 190.
  HFONT up = Font(-13, FW_NORMAL, 0, 900);
  HGDIOBJ old = SelectObject(dc, up);
  Text(dc, 40, 130, u"escapement 900");
  SelectObject(dc, old);
  DeleteObject(up);
  HFONT back = Font(-13, FW_NORMAL, 0, 1800);
  old = SelectObject(dc, back);
  Text(dc, 190, 40, u"1800");
  SelectObject(dc, old);
  DeleteObject(back);
  SetBkMode(dc, OPAQUE);
  Text(dc, 64, 60, u"month bands:");
  Text(dc, 64, 74, u"escapement");
  Text(dc, 64, 88, u"2700");
}

void Layout(HDC dc) {
  const char16_t bubble[] = u"Cycle start. Bleeding probable. Ovulation possible.";
  // With DT_CALCRECT nothing is drawn: the 100-pixel-wide rectangle gets the bottom of the wrapped
  // text, which sizes the bubble drawn around it.
  RECT measure{10, 24, 110, 24};
  int height = DrawTextW(dc, bubble, -1, &measure, DT_CALCRECT | DT_WORDBREAK);
  DRAW(height > 0);
  {
    Use pen(dc, GetStockObject(NULL_PEN), false);
    Use brush(dc, CreateSolidBrush(YELLOW));
    DRAW(RoundRect(dc, measure.left - 4, measure.top - 4, measure.right + 5, measure.bottom + 5, 14, 14));
  }
  // Yellow background, so opaque text blends into the bubble.
  SetBkColor(dc, YELLOW);
  DRAW(DrawTextW(dc, bubble, -1, &measure, DT_WORDBREAK));
  SetBkColor(dc, WHITE);
  RECT centred{130, 20, 192, 60};
  {
    Use hollow(dc, GetStockObject(NULL_BRUSH), false);
    DRAW(Rectangle(dc, centred.left, centred.top, centred.right, centred.bottom));
  }
  DRAW(DrawTextW(dc, u"OK", -1, &centred, DT_CENTER | DT_VCENTER | DT_SINGLELINE));
  RECT right{130, 64, 192, 80};
  DRAW(DrawTextW(dc, u"right", -1, &right, DT_RIGHT | DT_SINGLELINE));
  RECT clipped{130, 82, 160, 96};
  // Without DT_NOCLIP the word is cut off at the rectangle's 30-pixel width.
  DRAW(DrawTextW(dc, u"clipped", -1, &clipped, 0));
  RECT prefix{8, 100, 192, 114};
  // Each & underlines the next letter and && draws a single ampersand.
  DRAW(DrawTextW(dc, u"&Backup && &Restore", -1, &prefix, DT_LEFT));
  SetTextColor(dc, BLUE);
  SetBkColor(dc, PINK);
  RECT opaque{8, 116, 192, 130};
  DRAW(DrawTextW(dc, u"opaque background", -1, &opaque, 0));
  SetBkMode(dc, TRANSPARENT);
  RECT transparent{8, 132, 192, 146};
  DRAW(DrawTextW(dc, u"transparent", -1, &transparent, DT_CENTER));
  SetBkMode(dc, OPAQUE);
  SetTextColor(dc, BLACK);
  SetBkColor(dc, WHITE);
}

void Clipping(HDC dc) {
  Stripes(dc, 20, 30);
  // The region and the rectangle intersect in x 20 to 150 and y 36 to 96, the area the dashed
  // outline frames from one pixel outside.
  HRGN region = CreateRectRgn(20, 36, 180, 96);
  DRAW(SelectClipRgn(dc, region) == SIMPLEREGION);
  // The DC keeps its own copy of the selected region, so the handle is freed at once.
  DeleteObject(region);
  DRAW(IntersectClipRect(dc, 0, 0, 150, 150) == SIMPLEREGION);
  {
    Use brush(dc, CreateSolidBrush(PINK));
    DRAW(Ellipse(dc, 0, 30, 200, 130));
  }
  {
    Use font(dc, Font(-28, FW_BOLD));
    SetBkMode(dc, TRANSPARENT);
    Text(dc, 10, 70, u"clipped text");
    SetBkMode(dc, OPAQUE);
  }
  // A null region removes the clipping, so the outline and the captions draw in full.
  SelectClipRgn(dc, nullptr);
  {
    Use hollow(dc, GetStockObject(NULL_BRUSH), false);
    Use dashed(dc, CreatePen(PS_DASH, 0, BLUE));
    DRAW(Rectangle(dc, 19, 35, 151, 97));
  }
  Text(dc, 8, 104, u"ellipse and text clipped to");
  Text(dc, 8, 118, u"a region and a rectangle");
  Text(dc, 8, 132, u"(the dashed outline)");
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : "gallery.png";
  // A white sheet large enough for all the panels.
  platform::Surface sheet(PANEL_WIDTH * kColumns, PANEL_HEIGHT * kRows, 0xFFFFFF);
  struct Panel {
    const char16_t* title;
    void (*draw)(HDC);
  } panels[] = {
      {u"Rectangle, FillRect", Rectangles}, {u"MoveToEx, LineTo", Lines},        {u"Pens", Pens},
      {u"Ellipse, RoundRect", Rounds},      {u"Polygon", Polygons},              {u"SetROP2", NotXor},
      {u"Mixing modes", MixModes},          {u"BitBlt, StretchBlt", Blits},      {u"Fonts", Fonts},
      {u"Turned text", Turned},             {u"DrawTextW", Layout},              {u"Clip regions", Clipping},
  };
  int i = 0;
  for (const Panel& panel : panels) {
    // Panels are placed row by row: the fifth (i = 4) goes to column 1, row 1, at (200, 150).
    int x = (i % kColumns) * PANEL_WIDTH, y = (i / kColumns) * PANEL_HEIGHT;
    ++i;
    // Each panel is drawn like a window: its own origin and clip.
    HDC dc = platform::CreateSurfaceDC(&sheet, POINT{x, y}, RECT{x, y, x + PANEL_WIDTH, y + PANEL_HEIGHT});
    {
      Use hollow(dc, GetStockObject(NULL_BRUSH), false);
      Use grey(dc, CreatePen(PS_SOLID, 1, RGB(200, 200, 200)));
      DRAW(Rectangle(dc, 0, 0, PANEL_WIDTH, PANEL_HEIGHT));
    }
    HFONT bold = Font(-12, FW_BOLD);
    HGDIOBJ old = SelectObject(dc, bold);
    Text(dc, 4, 2, panel.title);
    SelectObject(dc, old);
    DeleteObject(bold);
    panel.draw(dc);
    // A new DC is made for each panel, so modes and colours set in one panel never reach the next.
    platform::DestroySurfaceDC(dc);
  }
  // The picture is saved even when calls failed, so the failure can be seen in it.
  if (!platform::SaveSurfacePng(sheet, path)) {
    std::fprintf(stderr, "gallery: cannot write %s\n", path.c_str());
    return 1;
  }
  if (failures) {
    std::fprintf(stderr, "gallery: %d drawing calls failed\n", failures);
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}
