// SPDX-License-Identifier: GPL-3.0-or-later
// Menu 102, its toolbar description and tool tips, and accelerator table 3.
#include "platform/accelerator_resources.h"
#include "platform/shell.h"
#include "resources/program_resources.h"
#include "resources/strings/string_table.h"

const LPCWSTR MENU_BAR_TOOL_TIPS[MENU_BAR_BUTTON_COUNT] = {
    nullptr, u"Notes", u"Bleeding", u"Period", u"Ovulation", u"Pregnancy", u"Temperature",
};

namespace {

using platform::MenuResourceItem;

// The single pop-up "Tools"; "Backup " keeps its trailing blank. "&x"
// underlines x, the key that chooses the item while its menu is open.
constexpr MenuResourceItem kMenu[] = {
    {MF_POPUP | MF_END, 0, u"Tools"},
    {0, ID_ABOUT, u"&About"},
    {0, ID_HELP, u"&Help"},
    {MF_SEPARATOR, 0, nullptr},
    {0, ID_BACKUP, u"&Backup "},
    {0, ID_RESTORE, u"&Restore"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_CHECKED, ID_VIEW_DIARY, u"View &Diary"},
    {0, ID_VIEW_GRAPH, u"View &Graph"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_POPUP, 0, u"&Options"},
    {0, ID_SHOW_NOTES, u"Show &Notes"},
    {0, ID_SHOW_BLEEDING, u"Show &Bleeding"},
    {0, ID_SHOW_PERIOD, u"Show &Period"},
    {0, ID_SHOW_OVULATION, u"Show &Ovulation"},
    {0, ID_SHOW_PREGNANCY, u"Show Pre&gnancy"},
    {MF_END, ID_SHOW_TEMPERATURE, u"Show &Temperature"},
    {0, ID_HISTORY, u"Hi&story..."},
    {0, ID_REPORT, u"Re&port..."},
    {0, ID_CHANGE_PASSWORD, u"&Change Password..."},
    {MF_SEPARATOR, 0, nullptr},
    {MF_END, ID_EXIT, u"E&xit"},
};

constexpr BYTE SHOWN_LATER = TBSTATE_ENABLED | TBSTATE_HIDDEN;  // the views show their buttons

platform::ToolbarButtonResource g_buttons[MENU_BAR_BUTTON_COUNT] = {
    {I_IMAGENONE, ID_TOOLS, TBSTATE_ENABLED, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE, nullptr, 0},
    {0, ID_SHOW_NOTES, SHOWN_LATER, TBSTYLE_AUTOSIZE, nullptr, 0},
    {1, ID_SHOW_BLEEDING, SHOWN_LATER, TBSTYLE_AUTOSIZE, nullptr, 0},
    {2, ID_SHOW_PERIOD, SHOWN_LATER, TBSTYLE_AUTOSIZE, nullptr, 0},
    {3, ID_SHOW_OVULATION, SHOWN_LATER, TBSTYLE_AUTOSIZE, nullptr, 0},
    {4, ID_SHOW_PREGNANCY, SHOWN_LATER, TBSTYLE_AUTOSIZE, nullptr, 0},
    {5, ID_SHOW_TEMPERATURE, SHOWN_LATER, TBSTYLE_AUTOSIZE, nullptr, 0},
};

constexpr ACCEL kAccelerators[] = {
    {FVIRTKEY | FCONTROL, 0x41, static_cast<WORD>(ID_ABOUT)},
    {FVIRTKEY | FCONTROL, 0x51, static_cast<WORD>(ID_EXIT_ACCELERATOR)},
    {FVIRTKEY, VK_DELETE, static_cast<WORD>(ID_REMOVE_VALUE_ACCELERATOR)},
    // The Tools menu from the keyboard (Alt alone opens it too, in the frame's loop).
    {FVIRTKEY, VK_F10, static_cast<WORD>(ID_TOOLS)},
    {FVIRTKEY, VK_APPS, static_cast<WORD>(ID_TOOLS)},
    {FVIRTKEY, VK_F1, static_cast<WORD>(ID_TOOLS)},  // the handheld's left soft key
};

}  // namespace

void RegisterMenuBarResources() {
  g_buttons[0].text = StringTableText(IDS_TOOLS);  // the drop-down's text is string 104
  platform::RegisterMenuResource({IDR_MENU_BAR, kMenu, std::size(kMenu)});
  platform::RegisterToolbarResource({IDR_MENU_BAR, IDR_MENU_BAR, g_buttons, std::size(g_buttons)});
  platform::RegisterAcceleratorResource({IDA_MAIN, kAccelerators, std::size(kAccelerators)});
}
