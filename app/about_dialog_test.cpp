/*
 * Runs AboutDialog modally in the DialogTest host and checks what it loads and where it places OK.
 * The first test sets or deletes the site value before each run and compares the dialog's site
 * text. The second paints twice and compares OK's placement after each paint.
 */
#include "app/about_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "core/registry.h"
#include "framework/settings.h"
#include "framework/test_dialog_input.h"

using namespace dialogtest;

namespace {

using AboutDialogTest = DialogTest;

TEST_F(AboutDialogTest, VersionAndSiteLinesWithTheSiteFromTheSettingsOrOurOwnText) {
  struct Case {
    const char16_t* stored;  // null: no value
    const char16_t* shown;
  } cases[] = {{nullptr, DEFAULT_SITE_TEXT},
               {u"diary.example.org", u"diary.example.org"},
               // More than 31 characters do not fit the value's buffer and count as none.
               {u"a-site-name-of-forty-characters-is-long", DEFAULT_SITE_TEXT}};
  // The last case stores 39 characters, 80 bytes with the terminator. That is more than the 64
  // bytes the dialog reads, so its query fails and the default text stays.
  for (const Case& c : cases) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr), 0);
    if (c.stored) {
      std::u16string value = c.stored;
      // The byte count includes the terminator: 17 characters make 36 bytes.
      RegSetValueExW(key, u"ResellerSite", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * 2));
    } else {
      RegDeleteValueW(key, u"ResellerSite");
    }
    RegCloseKey(key);

    AboutDialog about(nullptr);
    host_.Then([] { Key(VK_RETURN); });
    EXPECT_EQ(about.RunModal(), IDOK);
    EXPECT_EQ(std::u16string(about.VersionText), u"Version 2.00");
    EXPECT_EQ(std::u16string(about.SiteText), c.shown);
  }
}

TEST_F(AboutDialogTest, EveryPaintPutsOkCentredUnderTheLines) {
  AboutDialog about(nullptr);
  RECT first{}, second{}, client{};
  LONG lineHeight = 0;
  auto okRect = [&] {
    RECT r{};
    HWND ok = GetDlgItem(about.Handle(), IDOK);
    GetWindowRect(ok, &r);
    // From screen to client coordinates, the ones LayOutAbout passes to SetWindowPos.
    MapWindowPoints(nullptr, about.Handle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  host_.Then([&] {
    first = okRect();
    GetClientRect(about.Handle(), &client);
    HDC dc = GetDC(about.Handle());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    lineHeight = metrics.tmHeight;
    ReleaseDC(about.Handle(), dc);
    // Forces a second WM_PAINT, so the layout runs again before the next callback reads OK's
    // place.
    about.Invalidate(TRUE);
  });
  host_.Then([&] {
    second = okRect();
    Key(VK_ESCAPE);
  });
  EXPECT_EQ(about.RunModal(), IDCANCEL);
  EXPECT_NE(about.Logo.Handle(), nullptr) << "the word-mark";
  // Mirrors LayOutAbout: the version line's top, then two steps of line height plus the unshrunk
  // gap of 20.
  EXPECT_EQ(first.top, 63 + 5 + 2 * (lineHeight + 20));
  EXPECT_EQ(first.left, (client.right - (first.right - first.left)) / 2);
  EXPECT_EQ(second.left, first.left);
  EXPECT_EQ(second.top, first.top);
}

}  // namespace
