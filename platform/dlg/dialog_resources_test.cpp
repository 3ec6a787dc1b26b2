/*
 * Checks the dialog registry through the resource calls: a template registered under a number is
 * found with RT_DIALOG, and LoadResource then LockResource give back that same template.
 * Registering the number again keeps the handle but changes what it loads. Unknown numbers, string
 * names and other resource types fail with the matching last error.
 */
#include <gtest/gtest.h>

#include "core/last_error.h"
#include "platform/dialog.h"

namespace {

constexpr platform::DialogItem kItems[] = {
    {1, u"button", u"OK", WS_VISIBLE | WS_TABSTOP, 10, 20, 50, 14},
};
constexpr platform::DialogTemplate kSample = {
    .caption = u"Sample", .style = WS_POPUP | WS_CAPTION, .cx = 100, .cy = 60, .items = kItems};
constexpr platform::DialogTemplate kOther = {.caption = u"Other", .cx = 10, .cy = 10};

TEST(DialogResources, FoundByNumberAndLoadedAsTheTemplate) {
  // Each test uses its own number because registrations outlive the test and are never removed.
  platform::RegisterDialogResource(9301, &kSample);
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(9301), RT_DIALOG);
  ASSERT_TRUE(found);
  auto dialog = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(nullptr, found)));
  EXPECT_EQ(dialog, &kSample);
  EXPECT_EQ(dialog->items.size(), 1u);

  platform::RegisterDialogResource(9301, &kOther);  // a later registration wins, under the same handle
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(9301), RT_DIALOG), found);
  EXPECT_EQ(LoadResource(nullptr, found), &kOther);
}

TEST(DialogResources, MissingOrOtherTypeIsAnError) {
  platform::RegisterDialogResource(9302, &kSample);
  struct {
    LPCWSTR name;
    LPCWSTR type;
    DWORD error;
  } cases[] = {
      {MAKEINTRESOURCEW(9399), RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
      {u"named", RT_DIALOG, ERROR_RESOURCE_NAME_NOT_FOUND},
      {MAKEINTRESOURCEW(9302), MAKEINTRESOURCEW(2), ERROR_RESOURCE_TYPE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    // Clearing the error first makes the following check see only what this FindResourceW call
    // set.
    SetLastError(0);
    EXPECT_EQ(FindResourceW(nullptr, c.name, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  // A null handle, as a failed find returns, loads as null.
  EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
}

}  // namespace
