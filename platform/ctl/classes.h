// SPDX-License-Identifier: GPL-3.0-or-later
// Each control's class description, for the table in classes.cpp.
#pragma once

#include "platform/ctl/control.h"

namespace platform::ctl {

ControlClass StaticClass();
ControlClass ButtonClass();
ControlClass EditClass();
ControlClass ScrollBarClass();
ControlClass DatePickerClass();
ControlClass MonthDropDownClass();
ControlClass ComboBoxClass();
ControlClass UpDownClass();

}  // namespace platform::ctl
