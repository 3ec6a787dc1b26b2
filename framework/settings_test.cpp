/*
 * Tests ReadSettings, WriteSettings and OwnerName against the test device root's registry, whose
 * contents live in registry.txt under the root. Removing that file starts a test case from an
 * empty registry. Put stores raw bytes of any type, so a case can store a view of the wrong size,
 * text without a terminator or an oversized owner record. Stored returns a value's bytes for exact
 * comparison.
 */
#include "framework/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/registry.h"
#include "core/test_device_root.h"
#include "core/test_registry_bytes.h"

namespace {

namespace fs = std::filesystem;
using platform::TextBytes;

// Little-endian, as a REG_DWORD is stored: Dword(3000) gives B8 0B 00 00, and the two-byte view
// case keeps only the first two of these.
std::vector<BYTE> Dword(DWORD v) { return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}; }

class SettingsTest : public ::testing::Test {
 protected:
  void Put(HKEY root, LPCWSTR path, LPCWSTR name, DWORD type, const std::vector<BYTE>& data) {
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, path, 0, nullptr, 0, 0, nullptr, &k, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(k, name, 0, type, data.data(), DWORD(data.size())), ERROR_SUCCESS);
    RegCloseKey(k);
  }
  void PutOwner(const std::vector<BYTE>& record) {
    Put(HKEY_CURRENT_USER, u"ControlPanel\\Owner", u"Owner", REG_BINARY, record);
  }
  std::optional<std::vector<BYTE>> Stored(LPCWSTR name) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, SETTINGS_KEY, 0, 0, &k) != ERROR_SUCCESS) return std::nullopt;
    // 256 bytes hold any value stored here; a full LastUser is 32 characters, 64 bytes.
    BYTE buf[256];
    DWORD size = sizeof buf;
    LONG r = RegQueryValueExW(k, name, nullptr, nullptr, buf, &size);
    RegCloseKey(k);
    if (r != ERROR_SUCCESS) return std::nullopt;
    return std::vector<BYTE>(buf, buf + size);
  }

  platform::TestDeviceRoot device_{nullptr};
  const fs::path root_ = device_.Root();
};

TEST_F(SettingsTest, ReadTakesViewAndUserWithTheirFallbacks) {
  const std::u16string name31(31, u'n'), name32(32, u'n'), owner40(40, u'o');
  struct Case {
    const char* what;
    std::optional<std::vector<BYTE>> view, lastUser, owner;
    DWORD expectedView;
    std::u16string expectedName;
  };
  // name32 with its terminator is 66 bytes, too many for the 64-byte buffer, so the read fails and
  // the owner's name is used. Unterminated, name32 is 64 bytes and is cut to 31. The owner record
  // of 400 characters plus terminator is 802 bytes, more than 768, so no name comes back. The one
  // byte 'A' lands in the zeroed record's first character.
  const std::vector<Case> cases = {
      {"nothing stored: Graph view, owner's name", {}, {}, TextBytes(u"Olga"), VIEW_GRAPH, u"Olga"},
      {"stored view and user", Dword(3000), TextBytes(u"Ann"), TextBytes(u"Olga"), VIEW_DIARY, u"Ann"},
      {"any view value unchanged", Dword(42), {}, TextBytes(u""), 42, u""},
      {"view of the wrong size is none", std::vector<BYTE>{0xB8, 0x0B}, {}, TextBytes(u""), VIEW_GRAPH, u""},
      {"31 characters fit", {}, TextBytes(name31), TextBytes(u"Olga"), VIEW_GRAPH, name31},
      {"32 characters do not fit", {}, TextBytes(name32), TextBytes(u"Olga"), VIEW_GRAPH, u"Olga"},
      {"32 unterminated characters are cut", {}, TextBytes(name32, false), {}, VIEW_GRAPH, name31},
      {"empty user name falls back", {}, TextBytes(u""), TextBytes(u"Olga"), VIEW_GRAPH, u"Olga"},
      {"owner record with an empty name", {}, {}, std::vector<BYTE>(72, 0), VIEW_GRAPH, u""},
      {"owner name cut to 31", {}, {}, TextBytes(owner40, false), VIEW_GRAPH, std::u16string(31, u'o')},
      {"owner record too large to read", {}, {}, TextBytes(std::u16string(400, u'o')), VIEW_GRAPH, u""},
      {"owner record of one byte", {}, {}, std::vector<BYTE>{'A'}, VIEW_GRAPH, u"A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with no stored values.
    fs::remove(root_ / "registry.txt");
    if (c.view) Put(HKEY_LOCAL_MACHINE, SETTINGS_KEY, u"CurrentView", REG_DWORD, *c.view);
    if (c.lastUser) Put(HKEY_LOCAL_MACHINE, SETTINGS_KEY, u"LastUser", REG_SZ, *c.lastUser);
    if (c.owner) PutOwner(*c.owner);
    FrameSettings frame;
    // A non-empty start shows that ReadSettings clears the name when nothing gives one.
    frame.UserName[0] = u'x';
    ReadSettings(frame);
    EXPECT_EQ(frame.CurrentView, c.expectedView);
    EXPECT_EQ(std::u16string(frame.UserName), c.expectedName);
  }
}

TEST_F(SettingsTest, WithoutTheKeyTheDiaryViewAndNoName) {
  // A device root that is a plain file: nothing can be created below it.
  std::ofstream(root_ / "file") << "x";
  ::setenv("LUNETTA_ROOT", (root_ / "file").c_str(), 1);
  // A root that is a plain file makes RegCreateKeyExW fail, so the Graph view and 'x' must give
  // way to the Diary view and an empty name.
  FrameSettings frame;
  frame.CurrentView = VIEW_GRAPH;
  frame.UserName[0] = u'x';
  ReadSettings(frame);
  EXPECT_EQ(frame.CurrentView, VIEW_DIARY);
  EXPECT_EQ(frame.UserName[0], 0);
  WriteSettings(frame);  // fails silently
}

TEST_F(SettingsTest, WrittenSettingsAreReadBack) {
  FrameSettings frame;
  frame.CurrentView = VIEW_DIARY;
  // Three characters copied; the zeroed rest of UserName terminates them.
  std::u16string(u"Ann").copy(frame.UserName, 3);
  WriteSettings(frame);
  EXPECT_EQ(Stored(u"CurrentView"), Dword(3000));
  EXPECT_EQ(Stored(u"LastUser"), TextBytes(u"Ann")) << "the name with its terminator";

  // A name that fills the buffer without a terminator is stored cut.
  std::fill(std::begin(frame.UserName), std::end(frame.UserName), u'z');
  // 77 is not a known view and is stored and read back unchanged.
  frame.CurrentView = 77;
  WriteSettings(frame);
  EXPECT_EQ(Stored(u"LastUser"), TextBytes(std::u16string(31, u'z')));

  FrameSettings read;
  ReadSettings(read);
  EXPECT_EQ(read.CurrentView, 77u);
  EXPECT_EQ(std::u16string(read.UserName), std::u16string(31, u'z'));
}

TEST_F(SettingsTest, OwnerNameFitsTheCallersBuffer) {
  PutOwner(TextBytes(u"Veronika"));
  WCHAR small[5];
  // A buffer of 5 allows min(4, 36) = 4 characters, "Vero".
  EXPECT_TRUE(OwnerName(small, 5));
  EXPECT_EQ(std::u16string(small), u"Vero");

  fs::remove(root_ / "registry.txt");
  // 769 bytes exceed the 768-byte record buffer, so the read fails, and OwnerName has already
  // cleared "left over".
  PutOwner(std::vector<BYTE>(769, 'a'));
  WCHAR name[NAME_CHARS] = u"left over";
  EXPECT_FALSE(OwnerName(name, NAME_CHARS));
  EXPECT_EQ(name[0], 0);
}

}  // namespace
