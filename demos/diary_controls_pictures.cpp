// SPDX-License-Identifier: GPL-3.0-or-later
// diary_controls_pictures [DIR]: draws the diary's calendar strips and agenda
// on the headless screen with sample owners and saves them as PNG files in DIR
// (made when missing; by default the folder this program lies in):
//   diary_vertical.png    a vertical strip of 20 days beside an agenda of five
//                         columns with bubbles, as the Diary view lays them out
//   calendar_horizontal.png  a horizontal strip of 15 days, as under the graph
// Today is in the eleventh row and the seventh cell. LUNETTA_SCREEN sets the
// screen size. Exits 1 when a window cannot be made or a file not written.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "controls/agenda_ctrl.h"
#include "controls/calendar_ctrl.h"
#include "core/clock.h"
#include "demos/picture_program.h"
#include "foundation/date.h"
#include "platform/surface.h"
#include "platform/window.h"
#include "samples/diary_controls_samples.h"

namespace {

// A white top-level window to hold the controls.
HWND MakeFrame() {
  WNDCLASSW c{};
  c.lpfnWndProc = DefWindowProcW;
  c.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
  c.lpszClassName = u"DiaryControlsPictures";
  RegisterClassW(&c);
  const platform::Surface& screen = platform::Screen();
  return CreateWindowExW(0, c.lpszClassName, u"", WS_POPUP | WS_VISIBLE, 0, 0, screen.width, screen.height, nullptr,
                         nullptr, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  demos::StartPictures("diary_controls_pictures", argc, argv);

  const platform::Surface& screen = platform::Screen();
  HWND frame = MakeFrame();
  if (!frame) {
    std::fprintf(stderr, "diary_controls_pictures: no window\n");
    return 1;
  }
  SYSTEMTIME today;
  GetLocalTime(&today);

  // The Diary view's layout: the strip three lines wide, then the agenda. On
  // a tall screen the cells outgrow that, and the strip is three cells wide.
  HDC dc = GetDC(frame);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  ReleaseDC(frame, dc);
  const int cell = screen.height / 20;
  const int stripWidth = 3 * metrics.tmHeight >= 2 * cell ? 3 * metrics.tmHeight : 3 * cell;

  samples::MonthColours colours;
  CalendarCtrl vertical;
  vertical.AddSink(&colours);
  bool ok = vertical.Create(u"CalendarCtrl", WS_CHILD | WS_VISIBLE | CCS_VERTICAL, 0, 0, stripWidth, screen.height,
                            frame, 3002);
  vertical.SetDayCount(20);
  vertical.SetFirstDay(AddDays(today, -10));
  CalendarHitTest origin{{0, 0}, {}, {}};
  vertical.HitTest(&origin);
  const int rowHeight = origin.cell.bottom - origin.cell.top;

  samples::SampleRows rows(vertical.FirstDay(), AddDays(today, -12), rowHeight);
  AgendaCtrl agenda;
  agenda.AddSink(&rows);
  ok = ok && agenda.Create(u"AgendaCtrl", WS_CHILD | WS_VISIBLE, stripWidth - 1, 0, screen.width - stripWidth,
                           screen.height, frame, 3001);
  agenda.SetColumns(5, rowHeight);
  UpdateWindow(frame);
  ok = ok && demos::SavePicture("diary_vertical.png", frame);
  DestroyWindow(agenda.Handle());
  DestroyWindow(vertical.Handle());

  // The Graph view's strip: 15 days under the graph, right of a 34-pixel
  // margin and three lines high, today in the seventh cell.
  CalendarCtrl horizontal;
  horizontal.AddSink(&colours);
  ok = ok &&
       horizontal.Create(u"", WS_CHILD | WS_VISIBLE, 34, screen.height / 2, screen.width - 34, stripWidth, frame, 3002);
  horizontal.SetDayCount(15);
  horizontal.SetFirstDay(AddDays(today, -6));
  UpdateWindow(frame);
  ok = ok && demos::SavePicture("calendar_horizontal.png", horizontal.Handle());
  DestroyWindow(frame);
  return ok ? 0 : 1;
}
