#include "app/about_dialog.h"

#include <algorithm>

#include "core/registry.h"
#include "core/translation.h"
#include "core/wstr.h"
#include "platform/dc_scope.h"
#include "framework/settings.h"
#include "resources/program_resources.h"
#include "resources/strings/string_table.h"

namespace {

// The site line is read into 64 bytes: 31 characters and the terminator.
constexpr DWORD SITE_VALUE_BYTES = 64;

// Bold 18 for the version line, heavy 15 for the site line, in pixels at 96 DPI.
HFONT MakeFont(LONG height, LONG weight) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  WcsCopy(font.lfFaceName, u"System");
  return CreateFontIndirectW(&font);
}

void ReadSiteText(LPWSTR text, size_t size) {
  WcsNCopy(text, platform::Tr(DEFAULT_SITE_TEXT), size - 1);
  text[size - 1] = 0;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, nullptr, 0, 0, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  WCHAR site[SITE_VALUE_BYTES / sizeof(WCHAR)] = {};
  DWORD bytes = sizeof site;
  DWORD type = 0;
  if (RegQueryValueExW(key, u"ResellerSite", nullptr, &type, reinterpret_cast<BYTE*>(site), &bytes) ==
          ERROR_SUCCESS &&
      type == REG_SZ) {
    // A value of 32 characters without a terminator fits the buffer exactly;
    // it is cut rather than read past.
    site[std::size(site) - 1] = 0;
    WcsCopy(text, site);
  }
  RegCloseKey(key);
}

}  // namespace

AboutDialog::AboutDialog(Window* parent) : Dialog(IDD_ABOUT, parent) {}

int AboutDialog::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  Dialog::OnInitDialog(wParam, lParam);
  LoadStringText(IDS_VERSION, VersionText, static_cast<int>(std::size(VersionText)));
  ReadSiteText(SiteText, std::size(SiteText));
  Logo.Load(ModuleInstance(), IDB_WORDMARK);
  return 1;
}

int AboutDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_PAINT) return Dialog::OnMessage(message, wParam, lParam, result);
  PaintAbout();
  if (result) *result = 0;
  return 1;
}

void AboutDialog::PaintAbout() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  if (dc) PaintAbout(dc);
  EndPaint(Handle(), &ps);
}

void AboutDialog::PaintAbout(HDC dc) {
  // The gaps between the lines shrink where the screen is too low for all
  // of it (landscape): the notice at the end is never cut.
  RECT client;
  GetClientRect(Handle(), &client);
  int gap = platform::Scaled(20);
  const LONG overflow = LayOutAbout(dc, gap, false) - client.bottom;
  if (overflow > 0) gap = std::max<int>(platform::Scaled(2), gap - static_cast<int>((overflow + 1) / 2));
  LayOutAbout(dc, gap, true);
}

LONG AboutDialog::LayOutAbout(HDC dc, int gap, bool draw) {
  RECT r;
  GetClientRect(Handle(), &r);
  BITMAP logo{};
  if (Logo.Handle()) GetObjectW(Logo.Handle(), sizeof logo, &logo);
  // A screen narrower than the word-mark (a phone at a high DPI) shows it smaller, whole.
  const LONG logoWidth = std::min<LONG>(logo.bmWidth, r.right - r.left);
  const LONG logoHeight = logo.bmWidth > 0 ? logo.bmHeight * logoWidth / logo.bmWidth : 0;
  const LONG logoLeft = (r.right - r.left - logoWidth) / 2;
  if (draw) {
    Logo.Draw(dc, {logoLeft, 0, logoLeft + logoWidth, logoHeight}, SRCCOPY, logoWidth < logo.bmWidth ? TRUE : FALSE);
  }

  // Both steps below go by the height of the font the context starts with.
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const LONG lineHeight = metrics.tmHeight;
  platform::TextState text(dc);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  {
    platform::GdiObject font(MakeFont(platform::Scaled(18), FW_BOLD));
    platform::SelectIn selected(dc, font);
    r.top = logoHeight + platform::Scaled(5);
    if (draw) DrawTextW(dc, VersionText, -1, &r, DT_CENTER);
  }
  {
    platform::GdiObject font(MakeFont(platform::Scaled(15), FW_HEAVY));
    platform::SelectIn selected(dc, font);
    r.top += lineHeight + gap;
    // A translation may need more than the one line the English text takes.
    RECT one = r, all = r;
    DrawTextW(dc, u"A", -1, &one, DT_CENTER | DT_CALCRECT);
    DrawTextW(dc, SiteText, -1, &all, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    if (draw) DrawTextW(dc, SiteText, -1, &r, DT_CENTER | DT_WORDBREAK);
    r.top += std::max<LONG>(0, (all.bottom - all.top) - (one.bottom - one.top));
  }
  r.top += lineHeight + gap;
  if (HWND ok = GetDlgItem(Handle(), IDOK)) {
    RECT button;
    GetWindowRect(ok, &button);
    if (draw) {
      SetWindowPos(ok, nullptr, (r.right - r.left - (button.right - button.left)) / 2, r.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    }
    r.top += button.bottom - button.top + lineHeight / 2;
  }
  RECT notice{r.left + platform::Scaled(4), r.top, r.right - platform::Scaled(4), r.bottom};
  if (draw) DrawTextW(dc, platform::Tr(ABOUT_NOTICE), -1, &notice, DT_CENTER | DT_WORDBREAK);
  DrawTextW(dc, platform::Tr(ABOUT_NOTICE), -1, &notice, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
  return notice.bottom;
}
