// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: the word-mark, the version line and the web-site line, with
// its OK button placed under them.
#pragma once

#include "framework/bitmap.h"
#include "framework/dialog.h"

// The web-site line when the settings key has no "ResellerSite".
inline constexpr WCHAR DEFAULT_SITE_TEXT[] = u"A personal cycle diary";

// Dialog 103, run modally: `AboutDialog(parent).RunModal()`.
// Under OK: what the prediction is, and what it is not.
inline constexpr char16_t ABOUT_NOTICE[] = u"The prediction is an estimate, not a method of contraception.";

class AboutDialog : public Dialog {
 public:
  explicit AboutDialog(Window* parent);

  int OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  int OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  WCHAR VersionText[256] = {};
  WCHAR SiteText[256] = {};
  Bitmap Logo;  // the word-mark, freed with the dialog

 private:
  void PaintAbout();
  void PaintAbout(HDC dc);
  // Lays the page out with `gap` between its parts, drawing it when asked;
  // the bottom of its last line.
  LONG LayOutAbout(HDC dc, int gap, bool draw);
};
