/*
 * Exercises the registry functions against real files in a temporary device root, one fresh root
 * per test. Values are written through key handles, the registry is made to read its file again,
 * and the test checks both the values returned and the text left on disk. The helpers wrap the
 * two-call query and the create and set calls, and the `Reload` helper stands in for a program
 * restart. The tests also cover damaged files, a write cut short by a file size limit, another
 * process changing the file, and the owner record offered from the host account.
 */
#include "core/registry.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/test_device_root.h"
#include "core/test_registry_bytes.h"
#include "core/test_env_var.h"

namespace {

namespace fs = std::filesystem;
using platform::TextBytes;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

class RegistryTest : public ::testing::Test {
 protected:
  // Only the sibling folder is removed here; `device_` owns the device root itself.
  void TearDown() override { fs::remove_all(elsewhere_); }

  // Makes the registry read the file again, as a newly started program would.
  void Reload() {
    // The registry is pointed at an empty sibling root for one call, then back, so the next call
    // finds the real file as if freshly started.
    fs::create_directories(elsewhere_);
    ::setenv("LUNETTA_ROOT", elsewhere_.c_str(), 1);
    HKEY k;
    // A null subkey opens the root key itself; the result does not matter beyond closing a handle
    // it may return.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, nullptr, 0, 0, &k) == ERROR_SUCCESS) RegCloseKey(k);
    ::setenv("LUNETTA_ROOT", root_.c_str(), 1);
  }

  HKEY Create(LPCWSTR path = u"SOFTWARE\\Apps\\Lunetta") {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, 0, nullptr, &k, nullptr), ERROR_SUCCESS);
    return k;
  }

  LONG Set(HKEY k, LPCWSTR name, DWORD type, const std::vector<BYTE>& data) {
    return RegSetValueExW(k, name, 0, type, data.data(), DWORD(data.size()));
  }

  // The value's type and bytes, or the error.
  LONG Get(HKEY k, LPCWSTR name, DWORD& type, std::vector<BYTE>& data) {
    // First call with null data learns the type and size; the second reads into a buffer of
    // exactly that size.
    DWORD size = 0;
    LONG r = RegQueryValueExW(k, name, nullptr, &type, nullptr, &size);
    if (r != ERROR_SUCCESS) return r;
    // Filling with 0xCC makes any byte the registry fails to write show up as a mismatch.
    data.assign(size, 0xCC);
    return RegQueryValueExW(k, name, nullptr, &type, data.data(), &size);
  }

  fs::path File() const { return root_ / "registry.txt"; }

  // Members initialise in declaration order, so `root_` and `elsewhere_` depend on `device_` and
  // `root_` being declared above them.
  platform::TestDeviceRoot device_{nullptr};
  const fs::path root_ = device_.Root();
  const fs::path elsewhere_ = root_.string() + "-elsewhere";
};

TEST_F(RegistryTest, ValuesOfEveryKindSurviveARestart) {
  struct Case {
    LPCWSTR name;
    DWORD type;
    std::vector<BYTE> data;
  };
  // Covers odd shapes that must survive byte for byte: text with quotes, brackets, a newline,
  // backslash, non-ASCII, a lone surrogate unit 0xD800, a one-byte dword, an unknown type 7, no
  // bytes, and the empty (default) name.
  const std::vector<Case> cases = {
      {u"CurrentView", REG_DWORD, {0xB9, 0x0B, 0, 0}},
      {u"LastUser", REG_SZ, TextBytes(u"Ann")},
      {u"Odd text", REG_SZ, TextBytes(u"%\"[]\n\\x\u00e9\U0001F600 \xD800 end")},
      {u"Unterminated", REG_SZ, TextBytes(u"abc", false)},
      {u"Empty text", REG_SZ, TextBytes(u"")},
      {u"Record", REG_BINARY, {0, 1, 2, 0xFF, 0}},
      {u"No bytes", REG_BINARY, {}},
      {u"Short dword", REG_DWORD, {7}},
      {u"Other type", 7, {1, 2}},
      {u"", REG_SZ, TextBytes(u"default value")},
  };
  HKEY k = Create();
  for (const auto& c : cases) ASSERT_EQ(Set(k, c.name, c.type, c.data), ERROR_SUCCESS);
  Reload();
  for (const auto& c : cases) {
    DWORD type = 0;
    std::vector<BYTE> data;
    ASSERT_EQ(Get(k, c.name, type, data), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(data, c.data);
  }
  DWORD type = 0;
  std::vector<BYTE> data;
  // The u"" case above stored the default value, so a null name finds it.
  EXPECT_EQ(Get(k, nullptr, type, data), ERROR_SUCCESS) << "a null name is the default value";
  EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);

  // A person can read it.
  std::string text = ReadFile(File());
  EXPECT_NE(text.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Lunetta]\n"), std::string::npos) << text;
  // The dword bytes B9 0B 00 00 are little-endian 0x00000BB9, written as eight lowercase hex
  // digits.
  EXPECT_NE(text.find("\"CurrentView\"=dword:00000bb9\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\"LastUser\"=sz:\"Ann\"\n"), std::string::npos) << text;
  // Binary bytes are written as two-digit lowercase hex pairs separated by commas.
  EXPECT_NE(text.find("\"Record\"=hex:00,01,02,ff,00\n"), std::string::npos) << text;
}

TEST_F(RegistryTest, QueryReportsSizesAsTheDeviceDoes) {
  HKEY k = Create();
  ASSERT_EQ(Set(k, u"LastUser", REG_SZ, TextBytes(u"Maria")), ERROR_SUCCESS);

  DWORD type = 0, size = 0;
  EXPECT_EQ(RegQueryValueExW(k, u"lastuser", nullptr, &type, nullptr, &size), ERROR_SUCCESS) << "names ignore case";
  EXPECT_EQ(type, REG_SZ);
  // "Maria" is five UTF-16 units plus a terminator, two bytes each: 12.
  EXPECT_EQ(size, 12u);

  BYTE small[8];
  std::fill(std::begin(small), std::end(small), 0xAB);
  size = sizeof small;
  EXPECT_EQ(RegQueryValueExW(k, u"LastUser", nullptr, nullptr, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 12u) << "the needed size";
  EXPECT_EQ(small[0], 0xAB) << "a buffer that is too small is left alone";

  BYTE exact[12];
  size = sizeof exact;
  EXPECT_EQ(RegQueryValueExW(k, u"LastUser", nullptr, nullptr, exact, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::vector<BYTE>(exact, exact + 12), TextBytes(u"Maria"));

  EXPECT_EQ(RegQueryValueExW(k, u"Missing", nullptr, &type, exact, &size), ERROR_FILE_NOT_FOUND);
  // Data without a size pointer is refused rather than written blindly.
  EXPECT_EQ(RegQueryValueExW(k, u"LastUser", nullptr, nullptr, exact, nullptr), ERROR_INVALID_PARAMETER);
  RegCloseKey(k);
}

TEST_F(RegistryTest, KeysAreCreatedOpenedAndClosed) {
  HKEY k = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Lunetta", 0, 0, &k), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(fs::exists(File())) << "opening writes nothing";

  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Lunetta", 0, nullptr, 0, 0, nullptr, &k,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // Creating a key writes the file even before any value is set.
  EXPECT_TRUE(fs::exists(File())) << "a new key is stored at once";
  RegCloseKey(k);

  Reload();
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"software\\apps\\LUNETTA", 0, nullptr, 0, 0, nullptr, &k,
                            &disposition),
            ERROR_SUCCESS);
  // The key is matched regardless of case, so the second create reports it as already existing.
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(k);

  HKEY apps = nullptr, sub = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps", 0, 0, &apps), ERROR_SUCCESS) << "keys above exist";
  ASSERT_EQ(RegOpenKeyExW(apps, u"Lunetta", 0, 0, &sub), ERROR_SUCCESS) << "relative to an open key";
  EXPECT_EQ(RegCloseKey(apps), ERROR_SUCCESS);
  // A closed handle is no longer valid, neither for a second close nor for a query.
  EXPECT_EQ(RegCloseKey(apps), ERROR_INVALID_HANDLE);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(apps, u"x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  // An arbitrary number that was never returned as a handle is refused as well.
  EXPECT_EQ(RegSetValueExW(reinterpret_cast<HKEY>(std::uintptr_t{12345}), u"x", 0, REG_DWORD, nullptr, 0),
            ERROR_INVALID_HANDLE);
  RegCloseKey(sub);
}

// The first setting on a fresh machine makes the device root, owner-only.
TEST_F(RegistryTest, AChangeMakesAMissingDeviceRoot) {
  const fs::path fresh = root_ / "not" / "yet";
  // Points the device root at a path two folders that do not exist yet.
  platform::TestEnvVar root("LUNETTA_ROOT", fresh.c_str());
  HKEY k = Create();
  ASSERT_EQ(Set(k, u"CurrentView", REG_DWORD, {0xB9, 0x0B, 0, 0}), ERROR_SUCCESS);
  RegCloseKey(k);
  EXPECT_NE(ReadFile(fresh / "registry.txt").find("\"CurrentView\"=dword:00000bb9"), std::string::npos);
  for (const fs::path& folder : {root_ / "not", fresh}) {
    // Each created folder, the intermediate one included, must be owner-only (mode 0700).
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
  }
}

TEST_F(RegistryTest, DeletedValueIsGone) {
  HKEY k = Create();
  ASSERT_EQ(Set(k, u"CurrentView", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
  // Deleting matches the name regardless of case; the second delete finds nothing.
  EXPECT_EQ(RegDeleteValueW(k, u"CURRENTVIEW"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(k, u"CurrentView"), ERROR_FILE_NOT_FOUND);
  Reload();
  DWORD type;
  std::vector<BYTE> data;
  // After the reload, the deletion must have reached the file, not only memory.
  EXPECT_EQ(Get(k, u"CurrentView", type, data), ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
}

TEST_F(RegistryTest, DamagedFileIsReportedSetAsideAndReplaced) {
  const std::string garbage = "LUNETTA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:zz\n";
  WriteFile(File(), garbage);
  // With damaged-1 taken, setting the file aside must pick the next free number, damaged-2.
  WriteFile(root_ / "registry.txt.damaged-1", "an earlier one");

  ::testing::internal::CaptureStderr();
  HKEY k = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"A", 0, 0, &k), ERROR_FILE_NOT_FOUND);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(HKEY_LOCAL_MACHINE, u"v", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  std::string said = ::testing::internal::GetCapturedStderr();

  EXPECT_NE(said.find("damaged (line 3: bad dword)"), std::string::npos) << said;
  // The only newline is the last character: two calls, one report line.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "reported once: " << said;
  // The same words wait for the program's message box, once.
  const std::string notice = platform::TakeRegistryNotice();
  EXPECT_NE(notice.find("damaged (line 3: bad dword)"), std::string::npos) << notice;
  EXPECT_NE(notice.find("registry.txt.damaged-2"), std::string::npos) << notice;
  EXPECT_EQ(platform::TakeRegistryNotice(), "");
  EXPECT_EQ(ReadFile(root_ / "registry.txt.damaged-1"), "an earlier one");
  EXPECT_EQ(ReadFile(root_ / "registry.txt.damaged-2"), garbage);
  // The damaged file was moved, not copied, so the registry starts empty.
  EXPECT_FALSE(fs::exists(File()));

  k = Create(u"A");
  ASSERT_EQ(Set(k, u"v", REG_DWORD, {5, 0, 0, 0}), ERROR_SUCCESS);
  Reload();
  DWORD type;
  std::vector<BYTE> data;
  EXPECT_EQ(Get(k, u"v", type, data), ERROR_SUCCESS);
  RegCloseKey(k);
}

TEST_F(RegistryTest, DamagedFileThatCannotBeSetAsideIsNeverOverwritten) {
  const std::string garbage = "LUNETTA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:zz\n";
  WriteFile(File(), garbage);
  // Every name from damaged-1 to damaged-9999 is taken, so the test expects the damaged file to
  // have nowhere to go.
  for (int n = 1; n < 10000; ++n) WriteFile(root_ / ("registry.txt.damaged-" + std::to_string(n)), "");

  ::testing::internal::CaptureStderr();
  HKEY k = nullptr;
  // With the damaged file still in place, the change is refused so that the file is not
  // overwritten.
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"A", 0, nullptr, 0, 0, nullptr, &k, nullptr), ERROR_ACCESS_DENIED);
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("could not be set aside"), std::string::npos) << said;
  EXPECT_EQ(ReadFile(File()), garbage);
}

TEST_F(RegistryTest, EveryKindOfDamageIsCaught) {
  // One fault per file: empty, wrong header, a value before any key, unknown root, empty path
  // segment, duplicate key differing only in case, unterminated text, one-digit hex bytes, non-hex
  // digits after %, invalid UTF-8, duplicate value differing only in case, unknown type.
  const std::vector<std::string> files = {
      "",
      "some other file\n",
      "LUNETTA-REGISTRY 1\n\"v\"=dword:00000001\n",
      "LUNETTA-REGISTRY 1\n[HKEY_SOMEWHERE\\A]\n",
      "LUNETTA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\\\A]\n",
      "LUNETTA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n[HKEY_LOCAL_MACHINE\\a]\n",
      "LUNETTA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=sz:\"unterminated\n",
      "LUNETTA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=hex:0,1\n",
      "LUNETTA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=sz:\"%00zz\"\n",
      "LUNETTA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=sz:\"\xC3\x28\"\n",
      "LUNETTA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:00000001\n\"V\"=dword:00000002\n",
      "LUNETTA-REGISTRY 1\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=float:1.0\n",
  };
  for (size_t i = 0; i < files.size(); ++i) {
    WriteFile(File(), files[i]);
    ::testing::internal::CaptureStderr();
    DWORD size = 0;
    RegQueryValueExW(HKEY_LOCAL_MACHINE, u"v", nullptr, nullptr, nullptr, &size);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("damaged"), std::string::npos) << "file " << i;
    // No set-aside copies exist at the start, so file i becomes damaged-(i+1): the first, empty
    // file is damaged-1.
    EXPECT_EQ(ReadFile(root_ / ("registry.txt.damaged-" + std::to_string(i + 1))), files[i]) << "file " << i;
  }
}

TEST_F(RegistryTest, HandWrittenFileIsRead) {
  // CRLF endings, a # comment and a blank line are accepted; é is raw UTF-8, %0022 stands for a
  // quote unit, and hex(4) gives typed bytes.
  WriteFile(File(),
            "LUNETTA-REGISTRY 1\r\n# written by hand\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Apps\\Lunetta]\r\n"
            "\"LastUser\"=sz:\"J\xC3\xA9r%0022me\"\r\n\"Flags\"=hex(4):1f,00,00,00\r\n");
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Lunetta", 0, 0, &k), ERROR_SUCCESS);
  DWORD type;
  std::vector<BYTE> data;
  ASSERT_EQ(Get(k, u"LastUser", type, data), ERROR_SUCCESS);
  EXPECT_EQ(data, TextBytes(u"J\u00e9r\"me"));
  ASSERT_EQ(Get(k, u"Flags", type, data), ERROR_SUCCESS);
  // hex(4) gives the value type 4, REG_DWORD, with its bytes taken from the hex list.
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(data, (std::vector<BYTE>{0x1F, 0, 0, 0}));
  RegCloseKey(k);
}

TEST_F(RegistryTest, FailedWriteKeepsTheOldFileAndTheOldValue) {
  HKEY k = Create();
  ASSERT_EQ(Set(k, u"LastUser", REG_SZ, TextBytes(u"Ann")), ERROR_SUCCESS);
  const std::string before = ReadFile(File());

  // The kernel refuses to grow any file past 64 bytes: the new file is cut short.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit tiny = old;
  tiny.rlim_cur = 64;
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  // About fifty characters of UTF-16 text alone exceed 64 bytes, so writing the new file must
  // fail.
  LONG result = Set(k, u"LastUser", REG_SZ, TextBytes(u"a name long enough to need more than sixty-four bytes"));
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_NE(result, ERROR_SUCCESS);
  EXPECT_EQ(ReadFile(File()), before);
  DWORD type;
  std::vector<BYTE> data;
  ASSERT_EQ(Get(k, u"LastUser", type, data), ERROR_SUCCESS);
  // The failed change must not linger in memory either.
  EXPECT_EQ(data, TextBytes(u"Ann")) << "memory still matches the file";
  for (const auto& entry : fs::directory_iterator(root_)) {
    std::string name = entry.path().filename().string();
    // No partial or temporary file may remain beside the registry and its lock.
    EXPECT_TRUE(name == "registry.txt" || name == "registry.lock") << "left behind: " << name;
  }
  RegCloseKey(k);
}

TEST_F(RegistryTest, ChangesOfAnotherProcessAreSeen) {
  HKEY k = Create();
  ASSERT_EQ(Set(k, u"A", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
  DWORD type;
  std::vector<BYTE> data;
  ASSERT_EQ(Get(k, u"A", type, data), ERROR_SUCCESS);

  // The child writes through its own copy of the registry, which stands for another program.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    HKEY c = nullptr;
    bool ok = RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Apps\\Lunetta", 0, 0, &c) == ERROR_SUCCESS &&
              Set(c, u"B", REG_DWORD, {2, 0, 0, 0}) == ERROR_SUCCESS;
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // No reload: the replaced file is noticed on the next call by itself.
  ASSERT_EQ(Get(k, u"B", type, data), ERROR_SUCCESS) << "read again before a read";
  EXPECT_EQ(data, (std::vector<BYTE>{2, 0, 0, 0}));
  ASSERT_EQ(Set(k, u"C", REG_DWORD, {3, 0, 0, 0}), ERROR_SUCCESS);
  Reload();
  // The parent's change merged with the file as the child left it, instead of writing back its
  // older copy.
  EXPECT_EQ(Get(k, u"B", type, data), ERROR_SUCCESS) << "a change keeps the other process's value";
  EXPECT_EQ(Get(k, u"C", type, data), ERROR_SUCCESS);
  RegCloseKey(k);
}

TEST_F(RegistryTest, OwnerRecordComesFromTheAccountWhenAbsent) {
  const passwd* pw = ::getpwuid(::getuid());
  std::string gecos = pw && pw->pw_gecos ? pw->pw_gecos : "";
  // Only the real-name part before the first comma of the GECOS field is expected.
  gecos = gecos.substr(0, gecos.find(','));
  HKEY k = nullptr;
  // Opened before the skip check, so the lookup runs on every account.
  LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Owner", 0, 0, &k);
  // An account with no real name, or with an '&' in it, gives no predictable name to compare with.
  if (gecos.empty() || gecos.find('&') != std::string::npos) {
    GTEST_SKIP() << "this account has no plain real name to offer";
  }
  ASSERT_EQ(opened, ERROR_SUCCESS);
  BYTE record[768] = {};
  DWORD type = 0, size = sizeof record;
  ASSERT_EQ(RegQueryValueExW(k, u"Owner", nullptr, &type, record, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  // 72 bytes is the 36-character name field at two bytes each; the name is cut to 35 characters,
  // leaving room for a terminator.
  EXPECT_EQ(size, 72u) << "the 36-character name field";
  std::string name;
  // Takes the low byte of each UTF-16 unit up to the first zero unit, which is enough for an ASCII
  // name.
  for (DWORD i = 0; i + 1 < size && record[i]; i += 2) name += char(record[i]);
  EXPECT_EQ(name, gecos.substr(0, 35));
  RegCloseKey(k);

  // Once the record is stored, it is the one offered, even when emptied.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"ControlPanel\\Owner", 0, nullptr, 0, 0, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  // An all-zero record is stored so that the offer from the account no longer applies.
  ASSERT_EQ(Set(k, u"Owner", REG_BINARY, std::vector<BYTE>(72, 0)), ERROR_SUCCESS);
  Reload();
  size = sizeof record;
  ASSERT_EQ(RegQueryValueExW(k, u"Owner", nullptr, &type, record, &size), ERROR_SUCCESS);
  // The stored empty record is returned after the restart, not the account's name.
  EXPECT_EQ(record[0], 0);
  RegCloseKey(k);
}

}  // namespace
