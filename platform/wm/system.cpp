// SPDX-License-Identifier: GPL-3.0-or-later
// System metrics, system colours and the work area.
//
// The sizes are those of a 240 x 320 handheld at 96 DPI, multiplied by the
// logical DPI's scale as a high-resolution handheld's are: the program lays
// itself out from them and from its font.
#include "core/last_error.h"
#include "platform/gdi.h"
#include "platform/surface.h"
#include "platform/wm/state.h"

namespace {

constexpr int COLOR_COUNT = COLOR_STATICTEXT + 1;

constexpr COLORREF SYSTEM_COLORS[COLOR_COUNT] = {
    RGB(0xC8, 0xC8, 0xC8),  // scroll bar
    RGB(0xFF, 0xFF, 0xFF),  // background (the desktop)
    RGB(0x00, 0x00, 0x80),  // active caption
    RGB(0x80, 0x80, 0x80),  // inactive caption
    RGB(0xFF, 0xFF, 0xFF),  // menu
    RGB(0xFF, 0xFF, 0xFF),  // window
    RGB(0x00, 0x00, 0x00),  // window frame
    RGB(0x00, 0x00, 0x00),  // menu text
    RGB(0x00, 0x00, 0x00),  // window text
    RGB(0xFF, 0xFF, 0xFF),  // caption text
    RGB(0xC0, 0xC0, 0xC0),  // active border
    RGB(0xC0, 0xC0, 0xC0),  // inactive border
    RGB(0x80, 0x80, 0x80),  // application workspace
    RGB(0x00, 0x00, 0x80),  // highlight
    RGB(0xFF, 0xFF, 0xFF),  // highlight text
    RGB(0xC0, 0xC0, 0xC0),  // button face
    RGB(0x80, 0x80, 0x80),  // button shadow
    RGB(0x80, 0x80, 0x80),  // grey text
    RGB(0x00, 0x00, 0x00),  // button text
    RGB(0xC0, 0xC0, 0xC0),  // inactive caption text
    RGB(0xFF, 0xFF, 0xFF),  // button highlight
    RGB(0x00, 0x00, 0x00),  // 3-D dark shadow
    RGB(0xDF, 0xDF, 0xDF),  // 3-D light
    RGB(0x00, 0x00, 0x00),  // tool-tip text
    RGB(0xFF, 0xFF, 0xE1),  // tool-tip background
    RGB(0xFF, 0xFF, 0xFF),  // static controls and dialogs
    RGB(0x00, 0x00, 0x00),  // static text
};

// The sizes at 96 DPI.
int UnscaledMetric(int index) {
  switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 13;
    case SM_CYCAPTION: return 24;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CYMENU: return 26;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
  }
  return 0;
}

}  // namespace

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return platform::Screen().width;
    case SM_CYSCREEN: return platform::Screen().height;
    case SM_CXFULLSCREEN:
    case SM_CYFULLSCREEN: {
      RECT work{};
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
      return index == SM_CXFULLSCREEN ? work.right - work.left : work.bottom - work.top;
    }
  }
  return platform::Scaled(UnscaledMetric(index));
}

COLORREF GetSysColor(int index) { return index >= 0 && index < COLOR_COUNT ? SYSTEM_COLORS[index] : 0; }

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= COLOR_COUNT) return nullptr;
  static HBRUSH brushes[COLOR_COUNT] = {};
  if (!brushes[index]) brushes[index] = CreateSolidBrush(SYSTEM_COLORS[index]);
  return brushes[index];
}

BOOL SystemParametersInfoW(UINT action, UINT, LPVOID param, UINT) {
  auto& s = platform::wm::S();
  auto* rect = static_cast<RECT*>(param);
  if (!rect || (action != SPI_GETWORKAREA && action != SPI_SETWORKAREA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (action == SPI_SETWORKAREA) {
    s.workArea = *rect;
    s.workAreaSet = true;
    return TRUE;
  }
  const platform::Surface& screen = platform::Screen();
  *rect = s.workAreaSet ? s.workArea : RECT{0, 0, screen.width, screen.height};
  return TRUE;
}
