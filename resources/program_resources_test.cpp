/*
 * Registers every program resource through the fixture, using the build folder's PNG files, then
 * reads the results back through the platform calls the programs use. The tests cover the dialog
 * templates, menu 102 with its toolbar, tool tips and accelerator table 3, and the picture sizes.
 * The last test runs without the fixture and feeds missing, wrong-sized and damaged PNG files to
 * RegisterProgramResources. It then registers the good folder again, because the registry is
 * shared by the whole process.
 */
#include "resources/program_resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/bitmap_resources.h"
#include "platform/dialog.h"
#include "platform/shell.h"

namespace {

// Reads the item's text by position, ampersands included, into a 64-unit buffer. Separators come
// back as an empty string, which the tests below expect.
std::u16string MenuText(HMENU menu, int position) {
  WCHAR text[64];
  GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
  return text;
}

// Registration runs again before each test, and a failure stops the test with the message
// RegisterProgramResources wrote.
class ProgramResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(RegisterProgramResources(DefaultBitmapFolder(), &error)) << error;
  }
};

TEST_F(ProgramResourcesTest, EveryDialogHasItsControlsWithTheirIdsInTabOrder) {
  struct Control {
    int id;
    std::u16string className;
  };
  struct Case {
    UINT id;
    std::u16string caption;
    short cx, cy;
    std::vector<Control> controls;
  };
  // Each list follows the template's item order, which is the tab order. An id of -1 marks a label
  // that the code never addresses.
  const std::vector<Case> cases = {
      {IDD_ABOUT, u"About Lunetta", 138, 106, {{1, u"button"}}},
      {IDD_LOGIN,
       u"Login user",
       138,
       106,
       {{1003, u"edit"}, {1002, u"edit"}, {-1, u"static"}, {-1, u"static"}, {1, u"button"}, {2, u"button"}}},
      {IDD_CHANGE_PASSWORD,
       u"Change password",
       138,
       109,
       {{1006, u"edit"},
        {-1, u"static"},
        {1003, u"edit"},
        {-1, u"static"},
        {1004, u"edit"},
        {-1, u"static"},
        {1, u"button"},
        {2, u"button"}}},
      {IDD_NOTES,
       u"Notes",
       138,
       109,
       {{1018, u"static"}, {1015, u"button"}, {1014, u"button"}, {1016, u"edit"}, {1, u"button"}, {2, u"button"}}},
      {IDD_PERIOD_HISTORY,
       u"Menstrual Period History",
       138,
       109,
       {{-1, u"static"},
        {1019, u"SysDateTimePick32"},
        {-1, u"static"},
        {1020, u"SysDateTimePick32"},
        {-1, u"static"},
        {1016, u"edit"},
        {1021, u"msctls_updown32"},
        {-1, u"static"},
        {1017, u"edit"},
        {1022, u"msctls_updown32"},
        {1, u"button"},
        {2, u"button"}}},
      {IDD_RESTORE,
       u"Restore",
       138,
       106,
       {{1023, u"combobox"}, {1025, u"button"}, {1026, u"button"}, {1, u"button"}, {2, u"button"}}},
      {IDD_BACKUP,
       u"Backup",
       138,
       106,
       {{-1, u"static"}, {1016, u"edit"}, {1024, u"button"}, {1, u"button"}, {2, u"button"}}},
      {IDD_REPORT,
       u"Report",
       138,
       106,
       {{-1, u"static"},
        {1027, u"SysDateTimePick32"},
        {-1, u"static"},
        {1028, u"SysDateTimePick32"},
        {-1, u"static"},
        {1, u"button"},
        {2, u"button"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // FindResourceW, LoadResourceW and LockResource yield the platform's own DialogTemplate
    // structure, not a packed resource in the Windows binary format.
    auto* dialog = static_cast<const platform::DialogTemplate*>(
        LockResource(LoadResource(nullptr, FindResourceW(nullptr, MAKEINTRESOURCEW(c.id), RT_DIALOG))));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption, c.caption);
    EXPECT_EQ(dialog->cx, c.cx);
    EXPECT_EQ(dialog->cy, c.cy);
    // Only these two bits are compared, so a dialog may carry any other style besides them.
    EXPECT_EQ(dialog->style & (WS_POPUP | WS_CAPTION), WS_POPUP | WS_CAPTION);
    ASSERT_EQ(dialog->items.size(), c.controls.size());
    for (size_t i = 0; i < c.controls.size(); ++i) {
      const platform::DialogItem& item = dialog->items[i];
      EXPECT_EQ(item.id, c.controls[i].id) << i;
      EXPECT_EQ(item.className, c.controls[i].className) << i;
      // Only the restore program shows the box that starts the diary after a restore.
      DWORD visible = c.id == IDD_RESTORE && item.id == 1026 ? 0 : WS_VISIBLE;
      // The mask keeps only the child and visible bits. The restore check box must be a child
      // control without WS_VISIBLE, and every other control must have both bits.
      EXPECT_EQ(item.style & (WS_CHILD | WS_VISIBLE), WS_CHILD | visible) << i;
      // Sizes are in dialog units. A control must end at or before the dialog's right and bottom
      // edges: x 10 with cx 128 just fits a cx of 138.
      EXPECT_LE(item.x + item.cx, dialog->cx) << i << " lies inside the dialog";
      EXPECT_LE(item.y + item.cy, dialog->cy) << i;
    }
  }
}

TEST_F(ProgramResourcesTest, TheMenuBarHasItsMenuButtonsAndAccelerators) {
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_MENU_BAR));
  ASSERT_TRUE(menu);
  // The bar holds a single pop-up, Tools, and every command sits beneath it.
  ASSERT_EQ(GetMenuItemCount(menu), 1);
  EXPECT_EQ(MenuText(menu, 0), u"Tools");
  HMENU tools = GetSubMenu(menu, 0);
  // Separators read as id 0 with empty text. The Options pop-up reads as id -1 because it opens a
  // submenu, and that is why GetSubMenu takes position 9 below.
  const std::vector<std::pair<UINT, std::u16string>> items = {
      {ID_ABOUT, u"&About"}, {ID_HELP, u"&Help"}, {0, u""}, {ID_BACKUP, u"&Backup "}, {ID_RESTORE, u"&Restore"},
      {0, u""}, {ID_VIEW_DIARY, u"View &Diary"}, {ID_VIEW_GRAPH, u"View &Graph"}, {0, u""},
      {static_cast<UINT>(-1), u"&Options"}, {ID_HISTORY, u"Hi&story..."}, {ID_REPORT, u"Re&port..."},
      {ID_CHANGE_PASSWORD, u"&Change Password..."}, {0, u""}, {ID_EXIT, u"E&xit"}};
  ASSERT_EQ(GetMenuItemCount(tools), static_cast<int>(items.size()));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(GetMenuItemID(tools, static_cast<int>(i)), items[i].first) << i;
    EXPECT_EQ(MenuText(tools, static_cast<int>(i)), items[i].second) << i;
  }
  // View Diary starts checked, since the diary is the view shown first.
  EXPECT_EQ(GetMenuState(tools, ID_VIEW_DIARY, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  HMENU options = GetSubMenu(tools, 9);
  const UINT shows[] = {ID_SHOW_NOTES,     ID_SHOW_BLEEDING,  ID_SHOW_PERIOD,
                        ID_SHOW_OVULATION, ID_SHOW_PREGNANCY, ID_SHOW_TEMPERATURE};
  ASSERT_EQ(GetMenuItemCount(options), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(GetMenuItemID(options, i), shows[i]);
  // Every item of a menu has an underlined letter of its own: one key, one item.
  for (HMENU level : {tools, options}) {
    std::set<char16_t> letters;
    for (int i = 0; i < GetMenuItemCount(level); ++i) {
      const std::u16string text = MenuText(level, i);
      if (text.empty()) continue;
      const size_t amp = text.find(u'&');
      ASSERT_NE(amp, std::u16string::npos) << "no underlined letter in item " << i;
      // The ampersand must not be the last character, or no letter would follow it.
      ASSERT_LT(amp + 1, text.size());
      // Letters are compared in upper case, so "&b" and "&B" in one menu would count as the same
      // key. Each level keeps its own set, so Backup under Tools and Show Bleeding under Options
      // may both use B.
      EXPECT_TRUE(letters.insert(static_cast<char16_t>(std::towupper(text[amp + 1]))).second) << "item " << i;
    }
  }
  DestroyMenu(menu);

  const platform::ToolbarResource* toolbar = platform::FindToolbarResource(IDR_MENU_BAR);
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(toolbar->menuId, IDR_MENU_BAR);
  ASSERT_EQ(toolbar->count, 7u);
  // This text comes from string 104, which RegisterMenuBarResources puts into the first button
  // when it registers the toolbar.
  EXPECT_EQ(std::u16string(toolbar->buttons[0].text), u"Tools");
  EXPECT_EQ(toolbar->buttons[0].style, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE);
  // Buttons 1 to 6 use images 0 to 5 of bitmap 120 in the Options order, and they start enabled
  // but hidden.
  for (size_t i = 1; i < 7; ++i) {
    EXPECT_EQ(toolbar->buttons[i].image, static_cast<int>(i) - 1);
    EXPECT_EQ(toolbar->buttons[i].command, i == 1 ? ID_SHOW_NOTES : shows[i - 1]);
    EXPECT_EQ(toolbar->buttons[i].state, TBSTATE_ENABLED | TBSTATE_HIDDEN);
  }
  // The tool tips run in button order, and the Tools drop-down has none.
  EXPECT_EQ(MENU_BAR_TOOL_TIPS[0], nullptr);
  EXPECT_EQ(std::u16string(MENU_BAR_TOOL_TIPS[6]), u"Temperature");

  const platform::AcceleratorResource* keys = platform::FindAcceleratorResource(IDA_MAIN);
  ASSERT_NE(keys, nullptr);
  ASSERT_EQ(keys->count, 6u);
  // 0x41 and 0x51 are the virtual keys for A and Q, each with Ctrl, and command 1 is
  // ID_EXIT_ACCELERATOR.
  EXPECT_EQ(keys->entries[0].key, 0x41);
  EXPECT_EQ(keys->entries[0].cmd, ID_ABOUT);
  EXPECT_EQ(keys->entries[1].key, 0x51);
  EXPECT_EQ(keys->entries[1].cmd, 1);
  EXPECT_EQ(keys->entries[2].key, VK_DELETE);  // removes the Graph view's value of the day
  EXPECT_EQ(keys->entries[2].cmd, ID_REMOVE_VALUE_ACCELERATOR);
  // F10, the Menu key and the left soft key open the Tools menu, with no modifier.
  for (size_t i = 3; i < 6; ++i) {
    EXPECT_EQ(keys->entries[i].fVirt, FVIRTKEY) << i;
    EXPECT_EQ(keys->entries[i].cmd, ID_TOOLS) << i;
  }
  EXPECT_EQ(keys->entries[3].key, VK_F10);
  EXPECT_EQ(keys->entries[4].key, VK_APPS);
  EXPECT_EQ(keys->entries[5].key, VK_F1);
}

// These are the 1x sizes, so the test relies on LogicalDpi() / 96 clamping to 1. The icon is not
// checked here.
TEST_F(ProgramResourcesTest, ThePicturesLoadAtTheirSizes) {
  for (auto [id, width, height] : {std::tuple{IDB_ROSE, 25, 30}, {IDB_MENU_BAR, 96, 16}, {IDB_WORDMARK, 238, 63}}) {
    SCOPED_TRACE(id);
    HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id));
    ASSERT_TRUE(bitmap);
    BITMAP size{};
    GetObjectW(bitmap, sizeof(size), &size);
    EXPECT_EQ(size.bmWidth, width);
    EXPECT_EQ(size.bmHeight, height);
    DeleteObject(bitmap);
  }
}

// The folder holds a good rose.png, a rose copied in as wordmark.png (the wrong size), and no
// toolbar.png or icon.png.
TEST(ProgramPicturesTest, AMissingOrDamagedPictureIsAClearErrorAndLoadsNothing) {
  std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "lunetta-pictures-test";
  // Clearing the folder first keeps copy_file from failing on files left by an earlier run.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(std::filesystem::path(DefaultBitmapFolder()) / "rose.png", folder / "rose.png");
  std::filesystem::copy_file(std::filesystem::path(DefaultBitmapFolder()) / "rose.png", folder / "wordmark.png");
  std::string error;
  EXPECT_FALSE(RegisterProgramResources(folder.string(), &error));
  // The error names toolbar.png because only the first problem is kept, in kPictures order: rose,
  // toolbar, wordmark, icon.
  EXPECT_NE(error.find("toolbar.png"), std::string::npos) << error;
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(IDB_MENU_BAR)), nullptr);
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(IDB_WORDMARK)), nullptr) << "a picture of the wrong size";
  HBITMAP rose = LoadBitmapW(nullptr, MAKEINTRESOURCEW(IDB_ROSE));
  EXPECT_TRUE(rose) << "the good one is there";
  DeleteObject(rose);

  // The file starts with a PNG signature and holds nothing decodable after it, so LoadBitmapW
  // fails and the error reports damage rather than a missing file.
  std::ofstream(folder / "toolbar.png", std::ios::binary) << "\x89PNG\r\n\x1a\n but nothing after";
  std::filesystem::copy_file(std::filesystem::path(DefaultBitmapFolder()) / "wordmark.png", folder / "wordmark.png",
                             std::filesystem::copy_options::overwrite_existing);
  error.clear();
  EXPECT_FALSE(RegisterProgramResources(folder.string(), &error));
  EXPECT_NE(error.find("toolbar.png is damaged"), std::string::npos) << error;
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(IDB_MENU_BAR)), nullptr);
  std::filesystem::remove_all(folder);
  // Registering the real folder again leaves good pictures for any later test in the same process.
  EXPECT_TRUE(RegisterProgramResources(DefaultBitmapFolder(), &error));
}

}  // namespace
