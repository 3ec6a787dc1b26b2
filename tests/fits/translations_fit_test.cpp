// SPDX-License-Identifier: GPL-3.0-or-later
// Every language's texts fit their places: each dialog as the programs show
// it, both views, the Tools menu with Options open and the message boxes are
// drawn in English, in every translation and in the pseudo-language that
// makes every word 40 % longer, and every line of text must stand whole
// inside its window and clear of the other texts (platform::SetDrawObserver).
// Run once per screen size (LUNETTA_SCREEN).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/about_dialog.h"
#include "app/period_history.h"
#include "app/report_dialog.h"
#include "backup/backup_dialogs.h"
#include "core/device_root.h"
#include "core/test_env_var.h"
#include "core/translation.h"
#include "core/unicode.h"
#include "core/wstr.h"
#include "framework/login.h"
#include "framework/text_fit.h"
#include "platform/combobox.h"
#include "platform/input.h"
#include "platform/shell.h"
#include "resources/program_resources.h"
#include "resources/strings/string_table.h"
#include "samples/sample_diary.h"
#include "tests/fits/test_drawn_faults.h"
#include "views/diary_view.h"
#include "views/graph_view.h"
#include "views/notes_dialog.h"
#include "views/view_settings.h"
#include "views/view_test_host.h"

namespace {

// English, the translations, and the pseudo-language.
constexpr const char* LANGUAGES[] = {"en", "de", "fr", "es", "it", "pt_BR", "nl", "pl", "ru", "en@pseudo"};

// The longest texts a message box shows, besides the string table's.
constexpr const char16_t* MESSAGES[] = {
    u"Password should be at least %d long if specified!",
    u"User name should not be empty",
    u"New passwords do not match!",
    u"Old password does not match!",
    u"The help page is not installed.",
    u"Try again? With No the program ends and the files keep what they had at the last save.",
    u"Fail to delete folder '%s'",
};

// Places that do not fit yet, each with why; the lead tracks them. A fault
// elsewhere fails the test. "*" stands for every language.
struct KnownFault {
  const char* language;
  const char* place;
  const char* why;
};
constexpr KnownFault KNOWN_FAULTS[] = {
    {"fr", "report: 'Écrire'", "a capital's accent reaches a pixel above the line box of the platform's font metrics"},
    {"pt_BR", "message box '57350'", "the J's tail reaches a pixel left of the line box of the font metrics"},
    {"en@pseudo", "period history", "accented capitals reach above the line box of the font metrics"},
    {"en@pseudo", "report", "accented capitals reach above the line box of the font metrics"},
    {"en@pseudo", "message box", "the longest texts outgrow the box at 240 x 320, and accents meet the line above"},
};

// Places that do not fit at one screen only, with why.
struct KnownAtScreen {
  const char* screen;
  KnownFault fault;
};
constexpr const char* GLYPH_PAST_LINE_BOX =
    "hinted at 288 DPI, an accented capital or a descending j reaches a pixel past the line box of the font metrics";
constexpr KnownAtScreen KNOWN_AT_SCREEN[] = {
    {"360x720", {"pl", "message box '57371'", "the j's tail reaches a pixel left of the line box of the font metrics"}},
    {"720x1440", {"de", "backup: 'Aktuelle", GLYPH_PAST_LINE_BOX}},
    {"720x1440", {"de", "report: 'Ein PDF", GLYPH_PAST_LINE_BOX}},
    {"720x1440", {"pl", "message box '57350'", GLYPH_PAST_LINE_BOX}},
    {"720x1440", {"en@pseudo", "login", GLYPH_PAST_LINE_BOX}},
    {"720x1440", {"en@pseudo", "change password", GLYPH_PAST_LINE_BOX}},
    {"720x1440", {"en@pseudo", "about", GLYPH_PAST_LINE_BOX}},
    {"720x1440", {"en@pseudo", "notes", GLYPH_PAST_LINE_BOX}},
};

bool Matches(const KnownFault& k, const std::string& fault) {
  const std::string place = std::string(" ") + k.place;
  const size_t space = fault.find(' ');
  return (std::string(k.language) == "*" || fault.compare(0, space, k.language) == 0) &&
         fault.compare(space, place.size(), place) == 0;
}

bool IsKnown(const std::string& fault) {
  const char* screen = std::getenv("LUNETTA_SCREEN");
  return std::any_of(std::begin(KNOWN_FAULTS), std::end(KNOWN_FAULTS),
                     [&](const KnownFault& k) { return Matches(k, fault); }) ||
         std::any_of(std::begin(KNOWN_AT_SCREEN), std::end(KNOWN_AT_SCREEN), [&](const KnownAtScreen& k) {
           return screen && std::string(screen) == k.screen && Matches(k.fault, fault);
         });
}

// The letter "&x" underlines, in upper case (the Latin and Cyrillic letters
// the catalogues use), or 0 for a text without one.
char16_t UnderlinedLetter(const std::u16string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    const char16_t c = text[++i];
    if (c == u'&') continue;
    if ((c >= u'a' && c <= u'z') || (c >= u'\u00e0' && c <= u'\u00fe' && c != u'\u00f7') ||
        (c >= u'\u0430' && c <= u'\u044f')) {
      return static_cast<char16_t>(c - 0x20);
    }
    if (c >= u'\u0450' && c <= u'\u045f') return static_cast<char16_t>(c - 0x50);
    return c;
  }
  return 0;
}

// Languages whose underlined letters answer no key yet: the menu takes only
// A to Z and the digits, and a Cyrillic letter is neither.
constexpr const char* LETTERS_WITHOUT_KEYS[] = {"ru"};

class TranslationsFit : public fits::WatchedTest {
 protected:
  void TearDown() override {
    platform::StopTranslations();
    WatchedTest::TearDown();
  }

  void Add(std::vector<std::string> faults) {
    for (std::string& f : faults) faults_.push_back(language_ + " " + std::move(f));
  }

  // A dialog as the program shows it: full screen below the navigation bar.
  void CheckDialog(Dialog& dialog, UINT id, const std::string& name, void (*fill)(HWND) = nullptr) {
    drawn_.clear();
    ASSERT_TRUE(Dialog::CreateModeless(&dialog, id, nullptr)) << name;
    if (fill) fill(dialog.Handle());
    ShowWindow(dialog.Handle(), SW_SHOW);
    PaintAll();
    Add(Faults(name));
    // A control past the dialog's edge draws nothing there to find cut.
    RECT client{};
    GetClientRect(dialog.Handle(), &client);
    for (HWND c = GetWindow(dialog.Handle(), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (IsWindowVisible(c) && !fits::Inside(RectInDialog(dialog.Handle(), c), client)) {
        Add({name + ": control " + std::to_string(GetDlgCtrlID(c)) + " lies past the dialog's edge"});
      }
    }
    DestroyWindow(dialog.Handle());
    PaintAll();
  }

  void CheckDialogs() {
    {
      LoginDialog login(nullptr);
      CheckDialog(login, IDD_LOGIN, "login");
    }
    {
      ChangePasswordDialog change(nullptr);
      CheckDialog(change, IDD_CHANGE_PASSWORD, "change password");
    }
    {
      NotesDialog notes(nullptr);
      notes.date = today_;
      WcsCopy(notes.text, u"Headache in the evening.");
      notes.pms = 1;
      CheckDialog(notes, IDD_NOTES, "notes");
    }
    {
      PeriodHistoryDialog history(nullptr);
      CheckDialog(history, IDD_PERIOD_HISTORY, "period history");
    }
    {
      BackupDialog backup(nullptr);
      CheckDialog(backup, IDD_BACKUP, "backup",
                  [](HWND d) { SetDlgItemTextW(d, IDC_BACKUP_NAME, u"07-Mar-2026 09-41"); });
    }
    {
      // The dialog lists the user's backups, and without one it only says so.
      std::filesystem::create_directories(
          platform::HostPath(u"\\My Documents\\LunettaBackup\\Anna\\07-Mar-2026 09-41"));
      RestoreDialog restore(u"Anna", 1, nullptr);
      CheckDialog(restore, IDD_RESTORE, "restore");
    }
    {
      ReportDialog report(nullptr);
      CheckDialog(report, IDD_REPORT, "report");
    }
    {
      AboutDialog about(nullptr);
      CheckDialog(about, IDD_ABOUT, "about");
    }
  }

  template <typename View>
  void CheckView(const std::string& name) {
    RECT client{};
    GetClientRect(parent_, &client);
    View view(store_);
    drawn_.clear();
    ASSERT_TRUE(view.Create(parent_, 0, 0, client.right, client.bottom));
    PaintAll();
    Add(Faults(name));
    DestroyWindow(view.Handle());
  }

  void CheckViews() {
    WriteViewSetting(u"DiaryView_ShowFlags", DIARY_SHOW_ALL);
    CheckView<DiaryView>("diary view");
    for (std::int32_t unit : {UNIT_CELSIUS, UNIT_FAHRENHEIT}) {
      WriteViewSetting(u"GraphView_ShowFlags", GRAPH_TEMPERATURE);
      WriteViewSetting(u"TemperatureMeasure", unit);
      CheckView<GraphView>(unit == UNIT_CELSIUS ? "graph view, °C" : "graph view, °F");
    }
    WriteViewSetting(u"GraphView_ShowFlags", GRAPH_BLEEDING);
    CheckView<GraphView>("graph view, bleeding");
  }

  // A box runs its own loop: a timer looks at it once it is painted and
  // closes it.
  void CheckMessageBox(LPCWSTR text, const std::string& name, UINT buttons = MB_YESNO) {
    drawn_.clear();
    SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(nullptr, id);
      UpdateWindow(GetDesktopWindow());
      EndDialog(GetActiveWindow(), IDOK);
    });
    EXPECT_EQ(MessageBoxW(nullptr, text, platform::Tr(u"Warning"), buttons | MB_ICONEXCLAMATION), IDOK) << name;
    Add(Faults("message box '" + name + "'"));
    PaintAll();
  }

  void CheckMessageBoxes() {
    for (UINT id = IDS_ERROR_FIRST; id <= IDS_PASSWORD_NOT_HANDHELD; ++id) {
      if (LPCWSTR text = StringTableText(id)) CheckMessageBox(text, std::to_string(id));
    }
    for (LPCWSTR english : MESSAGES) CheckMessageBox(platform::Tr(english), platform::ToUtf8(english));
    CheckMessageBox(platform::Tr(u"It is tried again every minute."), "three buttons", MB_YESNOCANCEL);
  }

  // The diary's menu bar with Tools and then Options open, looked at from a
  // timer while the menus' own loop runs.
  void CheckMenus() {
    WNDCLASSW plain{};
    plain.lpfnWndProc = DefWindowProcW;
    plain.lpszClassName = u"TranslationsFitFrame";
    RegisterClassW(&plain);
    HWND frame = CreateWindowExW(0, plain.lpszClassName, u"Lunetta", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = frame;
    info.nToolBarId = IDR_MENU_BAR;
    info.nBmpId = IDB_MENU_BAR;
    info.cBmpImages = MENU_BAR_IMAGE_COUNT;
    ASSERT_TRUE(frame && SHCreateMenuBar(&info));
    SendMessageW(info.hwndMB, TB_SETTOOLTIPS, MENU_BAR_BUTTON_COUNT, reinterpret_cast<LPARAM>(MENU_BAR_TOOL_TIPS));
    PaintAll();
    drawn_.clear();
    RECT bar{};
    GetWindowRect(info.hwndMB, &bar);
    platform::input::StylusDown(12, bar.top + 12);
    platform::input::StylusUp(12, bar.top + 12);
    for (UINT key : {VK_UP, VK_UP, VK_UP, VK_UP, VK_RIGHT}) {
      platform::input::KeyDown(key);
      platform::input::KeyUp(key);
    }
    std::vector<platform::DrawnItem> menuItems;
    menuDrawn_ = &drawn_;
    menuItems_ = &menuItems;
    SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(nullptr, id);
      // The menus' own texts only: the windows under them are partly covered.
      UpdateWindow(GetDesktopWindow());
      std::vector<RECT> menus;
      for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        WCHAR name[32] = {};
        GetClassNameW(w, name, 32);
        RECT r{};
        if (IsWindowVisible(w) && std::u16string(name) == u"ShellPopupMenu" && GetWindowRect(w, &r)) {
          menus.push_back(r);
        }
      }
      for (const platform::DrawnItem& item : *menuDrawn_) {
        if (std::any_of(menus.begin(), menus.end(), [&](const RECT& m) { return fits::Inside(item.allowed, m); })) {
          menuItems_->push_back(item);
        }
      }
      for (int i = 0; i < 2; ++i) {
        platform::input::KeyDown(VK_ESCAPE);
        platform::input::KeyUp(VK_ESCAPE);
      }
    });
    PaintAll();  // the menus run inside the bar's tap, and have ended when this returns
    EXPECT_GT(menuItems.size(), 10u) << language_ << ": the menus did not open";
    Add(fits::DrawnFaults(menuItems, "menus"));
    DestroyWindow(frame);
    PaintAll();
  }

  // Where the timer that looks at the open menus finds what was drawn, and
  // puts the menus' own items.
  static inline std::vector<platform::DrawnItem>* menuDrawn_ = nullptr;
  static inline std::vector<platform::DrawnItem>* menuItems_ = nullptr;
  std::string language_;
  std::vector<std::string> faults_;
};

TEST_F(TranslationsFit, EveryTextOfEveryLanguageFitsItsPlace) {
  samples::FillSampleDiary(store_, today_, 13);
  Compute();
  platform::TestEnvVar all("LC_ALL", "C.UTF-8");
  for (const char* language : LANGUAGES) {
    language_ = language;
    platform::TestEnvVar chosen("LANGUAGE", language);
    platform::StartTranslations();
    if (language_ != "en") {
      ASSERT_NE(std::u16string(platform::Tr(u"Cancel")), u"Cancel") << language << ": no catalogue";
    }
    CheckDialogs();
    CheckViews();
    CheckMessageBoxes();
    CheckMenus();
  }
  std::string unknown, known;
  for (const std::string& f : faults_) (IsKnown(f) ? known : unknown) += f + "\n";
  std::printf("Known places that do not fit yet:\n%s", known.c_str());
  EXPECT_EQ(unknown, "");
}

// In every language each item of a menu has an underlined letter of its own,
// so that its key chooses that one item.
TEST_F(TranslationsFit, EveryMenuItemOfEveryLanguageHasAnUnderlinedLetterOfItsOwn) {
  platform::TestEnvVar all("LC_ALL", "C.UTF-8");
  for (const char* language : LANGUAGES) {
    platform::TestEnvVar chosen("LANGUAGE", language);
    platform::StartTranslations();
    const bool keys = std::none_of(std::begin(LETTERS_WITHOUT_KEYS), std::end(LETTERS_WITHOUT_KEYS),
                                   [&](const char* l) { return std::string(l) == language; });
    HMENU bar = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_MENU_BAR));
    ASSERT_TRUE(bar) << language;
    std::vector<HMENU> menus{GetSubMenu(bar, 0)};
    for (size_t m = 0; m < menus.size(); ++m) {
      std::set<char16_t> letters;
      for (int i = 0; i < GetMenuItemCount(menus[m]); ++i) {
        if (HMENU sub = GetSubMenu(menus[m], i)) menus.push_back(sub);
        WCHAR buffer[128];
        GetMenuStringW(menus[m], static_cast<UINT>(i), buffer, 128, MF_BYPOSITION);
        const std::u16string text = buffer;
        if (text.empty()) continue;  // a separator
        const char16_t letter = UnderlinedLetter(text);
        const std::string where = std::string(language) + " '" + platform::ToUtf8(text) + "'";
        EXPECT_NE(letter, 0) << where << ": no underlined letter";
        EXPECT_TRUE(letters.insert(letter).second) << where << ": its letter underlines another item too";
        if (keys) {
          EXPECT_TRUE((letter >= u'A' && letter <= u'Z') || (letter >= u'0' && letter <= u'9'))
              << where << ": no key answers to its letter";
        }
      }
    }
    DestroyMenu(bar);
  }
}

// Every translated help page has the English page's sections and links, so a
// section added in English and not yet translated shows here.
TEST(HelpPages, EachLanguageHasTheEnglishPagesSectionsAndLinks) {
  const auto anchors = [](const std::string& language) {
    const std::string name = language == "en" ? "Lunetta.htm" : "Lunetta." + language + ".htm";
    std::ifstream file(std::string(LUNETTA_SOURCE_DIR) + "/resources/help/" + name);
    const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> found;
    const std::regex anchor(R"((id|href)="#?[^"]*")");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), anchor); it != std::sregex_iterator(); ++it) {
      found.insert(it->str());
    }
    return found;
  };
  const std::set<std::string> english = anchors("en");
  ASSERT_TRUE(english.count("id=\"keys\"")) << "the English page is missing, or lacks its keyboard section";
  for (const char* language : LANGUAGES) {
    const std::string l = language;
    if (l == "en" || l.find('@') != std::string::npos) continue;  // English's own page serves them
    EXPECT_EQ(anchors(l), english) << l;
  }
}

}  // namespace
