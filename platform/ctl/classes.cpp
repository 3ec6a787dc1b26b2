// SPDX-License-Identifier: GPL-3.0-or-later
// The table of control classes. A new control adds its line here.
#include "platform/ctl/classes.h"

namespace platform::ctl {
namespace {

using Describe = ControlClass (*)();

// Registration follows this order; each entry returns its class's description when called.
constexpr Describe CLASSES[] = {
    StaticClass,
    ButtonClass,
    EditClass,
    ScrollBarClass,
    DatePickerClass,
    MonthDropDownClass,
    ComboBoxClass,
    UpDownClass,
};

bool Register(const ControlClass& c) {
  WNDCLASSW info{};
  // A class already registered under the name is left as it is and counts as success.
  if (GetClassInfoW(nullptr, c.name, &info)) return true;  // already there: kept
  info.lpfnWndProc = c.proc;
  info.cbWndExtra = sizeof(LONG_PTR);
  info.hbrBackground =
      c.background < 0 ? nullptr : reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(c.background + 1));
  info.lpszClassName = c.name;
  return RegisterClassW(&info) != 0;
}

}  // namespace

void RegisterSystemControlClasses() {
  for (Describe describe : CLASSES) {
    ControlClass c = describe();
    // Classes with no common-control flags register here; the rest wait for
    // RegisterCommonControlClasses.
    if (c.commonControls == 0) Register(c);
  }
}

BOOL RegisterCommonControlClasses(DWORD flags) {
  bool all = true;
  for (Describe describe : CLASSES) {
    ControlClass c = describe();
    // Each matching class is still tried after a failure; any failure makes the result FALSE.
    if (c.commonControls & flags) all = Register(c) && all;
  }
  return all ? TRUE : FALSE;
}

}  // namespace platform::ctl
