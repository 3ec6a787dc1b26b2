#include "core/registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "core/device_root.h"
#include "core/files.h"
#include "core/translation.h"
#include "core/unicode.h"

namespace {

constexpr std::string_view HEADER = "LUNETTA-REGISTRY 1";
constexpr std::u16string_view CURRENT_USER_ROOT = u"HKEY_CURRENT_USER";
constexpr std::u16string_view LOCAL_MACHINE_ROOT = u"HKEY_LOCAL_MACHINE";
// The device owner's record: the name field comes first and holds 36 characters.
constexpr std::u16string_view OWNER_KEY = u"HKEY_CURRENT_USER\\ControlPanel\\Owner";
constexpr std::u16string_view OWNER_VALUE = u"Owner";
constexpr size_t OWNER_NAME_CHARS = 36;

struct Value {
  std::u16string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct Key {
  std::u16string path;  // as first created: "HKEY_LOCAL_MACHINE\SOFTWARE\Apps"
  std::vector<Value> values;
};

// Keyed by the folded path, so that lookups ignore case and the file lists
// keys in a stable order.
using Keys = std::map<std::u16string, Key>;

std::u16string Fold(std::u16string_view s) {
  std::u16string out(s);
  for (auto& c : out)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return out;
}

template <typename K>  // Key or const Key
auto FindValue(K& key, std::u16string_view name) -> decltype(&key.values[0]) {
  std::u16string folded = Fold(name);
  for (auto& v : key.values)
    if (Fold(v.name) == folded) return &v;
  return nullptr;
}

// Identifies one version of the file: every save renames a new inode over the
// old one, so a change by another process shows in the inode and times.
struct FileStamp {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  long long mtimeNs = 0;
  long long ctimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true,
          st.st_dev,
          st.st_ino,
          st.st_size,
          st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
          st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

// ---- text form ----------------------------------------------------------
//
// Strings are UTF-8; a UTF-16 unit that would be unsafe or ambiguous in the
// file (controls, %, ", [, ], unpaired surrogates) is written as %XXXX.

bool NeedsEscape(char16_t c) {
  return c < 0x20 || c == 0x7F || c == u'%' || c == u'"' || c == u'[' || c == u']' || (c >= 0xD800 && c < 0xE000);
}

std::string Escape(std::u16string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      out += platform::ToUtf8(s.substr(i, 2));
      ++i;
    } else if (NeedsEscape(c)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%%%04X", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += platform::ToUtf8(s.substr(i, 1));
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<unsigned> ParseHex(std::string_view s) {
  if (s.empty() || s.size() > 8) return std::nullopt;
  unsigned v = 0;
  for (char c : s) {
    int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<unsigned>(d);
  }
  return v;
}

std::optional<std::u16string> Unescape(std::string_view s) {
  std::u16string out;
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '%') {
      auto unit = ParseHex(s.substr(i + 1, 4));
      if (i + 5 > s.size() || !unit) return std::nullopt;
      out += static_cast<char16_t>(*unit);
      i += 5;
      continue;
    }
    size_t end = s.find('%', i);
    if (end == std::string_view::npos) end = s.size();
    std::string_view run = s.substr(i, end - i);
    std::u16string wide = platform::ToUtf16(run);
    // Invalid UTF-8 would come back changed: the file was not written by us.
    if (platform::ToUtf8(wide) != run) return std::nullopt;
    // Surrogates here come in pairs from valid UTF-8; the rest must have been escaped.
    for (char16_t c : wide)
      if (NeedsEscape(c) && !(c >= 0xD800 && c < 0xE000)) return std::nullopt;
    out += wide;
    i = end;
  }
  return out;
}

// A string terminated by exactly one zero unit, with none before it, is shown
// as text; anything else of type REG_SZ keeps its exact bytes as hex.
std::optional<std::u16string> AsText(const std::vector<BYTE>& data) {
  if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
  std::u16string s;
  for (size_t i = 0; i + 2 < data.size(); i += 2) {
    char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == 0) return std::nullopt;
    s += c;
  }
  if (data[data.size() - 2] != 0 || data[data.size() - 1] != 0) return std::nullopt;
  return s;
}

std::vector<BYTE> TextBytes(std::u16string_view s) {
  std::vector<BYTE> data;
  for (char16_t c : s) {
    data.push_back(static_cast<BYTE>(c & 0xFF));
    data.push_back(static_cast<BYTE>(c >> 8));
  }
  data.push_back(0);
  data.push_back(0);
  return data;
}

std::string Serialize(const Keys& keys) {
  std::string out(HEADER);
  out += "\n# Keys in [brackets], then their values: \"name\"=dword:, sz:\"text\", hex: (binary) or hex(type):\n";
  char buf[16];
  for (const auto& [folded, key] : keys) {
    // A key with nothing but keys below it is implied by them.
    auto below = keys.lower_bound(folded + u'\\');
    if (key.values.empty() && below != keys.end() && below->first.starts_with(folded + u'\\')) continue;
    out += "\n[" + Escape(key.path) + "]\n";
    for (const auto& v : key.values) {
      out += "\"" + Escape(v.name) + "\"=";
      if (v.type == REG_DWORD && v.data.size() == 4) {
        DWORD d = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (DWORD{v.data[3]} << 24);
        std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(d));
        out += buf;
      } else if (auto text = v.type == REG_SZ ? AsText(v.data) : std::nullopt) {
        out += "sz:\"" + Escape(*text) + "\"";
      } else {
        if (v.type == REG_BINARY) {
          out += "hex:";
        } else {
          out += "hex(" + std::to_string(v.type) + "):";
        }
        for (size_t i = 0; i < v.data.size(); ++i) {
          std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", v.data[i]);
          out += buf;
        }
      }
      out += '\n';
    }
  }
  return out;
}

std::optional<std::vector<BYTE>> ParseBytes(std::string_view s) {
  std::vector<BYTE> out;
  if (s.empty()) return out;
  for (size_t i = 0;; i += 3) {
    auto b = s.size() - i >= 2 ? ParseHex(s.substr(i, 2)) : std::nullopt;
    if (!b) return std::nullopt;
    out.push_back(static_cast<BYTE>(*b));
    if (i + 2 == s.size()) return out;
    if (s[i + 2] != ',') return std::nullopt;
  }
}

std::vector<std::u16string> SplitPath(std::u16string_view path) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool IsRootName(std::u16string_view name) { return name == CURRENT_USER_ROOT || name == LOCAL_MACHINE_ROOT; }

// A root followed by non-empty names, as the file must hold them.
bool IsKeyPath(std::u16string_view path) {
  auto parts = SplitPath(path);
  if (parts.empty() || !IsRootName(parts[0])) return false;
  std::u16string joined = parts[0];
  for (size_t i = 1; i < parts.size(); ++i) joined += u'\\' + parts[i];
  return joined == path;
}

void EnsureKey(Keys& keys, std::u16string_view path) {
  auto parts = SplitPath(path);
  std::u16string prefix;
  for (const auto& part : parts) {
    if (!prefix.empty()) prefix += u'\\';
    prefix += part;
    keys.try_emplace(Fold(prefix), Key{prefix, {}});
  }
}

// Parses the whole file; on failure `error` says where and why.
std::optional<Keys> Parse(const std::string& text, std::string& error) {
  Keys keys;
  std::set<std::u16string> listed;
  Key* current = nullptr;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const char* why) {
    // TRANSLATORS: the number of a line of the settings file, then what is wrong with it
    error = platform::Format(platform::Tr("line %d: %s"), number, why);
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1) {
      // TRANSLATORS: what is wrong with a line of the settings file, in the file's own words ("key", "dword",
      // "hex"), for whoever mends it by hand; the same for the reasons that follow
      if (line != HEADER) return fail(platform::Tr("not a registry file"));
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.back() != ']') return fail(platform::Tr("key without closing bracket"));
      auto path = Unescape(std::string_view(line).substr(1, line.size() - 2));
      if (!path) return fail(platform::Tr("bad character in key name"));
      if (!IsKeyPath(*path)) return fail(platform::Tr("bad key name"));
      if (!listed.insert(Fold(*path)).second) return fail(platform::Tr("key listed twice"));
      EnsureKey(keys, *path);
      current = &keys.at(Fold(*path));
      continue;
    }
    if (line[0] != '"') return fail(platform::Tr("neither a key nor a value"));
    if (!current) return fail(platform::Tr("value before any key"));
    size_t close = line.find('"', 1);
    if (close == std::string::npos || close + 1 >= line.size() || line[close + 1] != '=')
      return fail(platform::Tr("value name not followed by ="));
    auto name = Unescape(std::string_view(line).substr(1, close - 1));
    if (!name) return fail(platform::Tr("bad character in value name"));
    if (FindValue(*current, *name)) return fail(platform::Tr("value listed twice"));
    std::string_view rest = std::string_view(line).substr(close + 2);
    Value v{*name, REG_NONE, {}};
    if (rest.starts_with("dword:")) {
      auto d = rest.size() == 14 ? ParseHex(rest.substr(6)) : std::nullopt;
      if (!d) return fail(platform::Tr("bad dword"));
      v.type = REG_DWORD;
      v.data = {BYTE(*d), BYTE(*d >> 8), BYTE(*d >> 16), BYTE(*d >> 24)};
    } else if (rest.starts_with("sz:\"")) {
      auto s = rest.size() >= 5 && rest.back() == '"' ? Unescape(rest.substr(4, rest.size() - 5)) : std::nullopt;
      if (!s) return fail(platform::Tr("bad text"));
      v.type = REG_SZ;
      v.data = TextBytes(*s);
    } else if (rest.starts_with("hex")) {
      size_t colon = rest.find(':');
      if (colon == std::string_view::npos) return fail(platform::Tr("bad hex value"));
      std::string_view tag = rest.substr(0, colon);
      if (tag == "hex") {
        v.type = REG_BINARY;
      } else if (tag.starts_with("hex(") && tag.ends_with(")") && tag.size() > 5 && tag.size() <= 15) {
        unsigned long type = 0;
        for (char c : tag.substr(4, tag.size() - 5)) {
          if (c < '0' || c > '9') return fail(platform::Tr("bad value type"));
          type = type * 10 + static_cast<unsigned>(c - '0');
        }
        if (type > 0xFFFFFFFFul) return fail(platform::Tr("bad value type"));
        v.type = static_cast<DWORD>(type);
      } else {
        return fail(platform::Tr("bad hex value"));
      }
      auto bytes = ParseBytes(rest.substr(colon + 1));
      if (!bytes) return fail(platform::Tr("bad hex bytes"));
      v.data = std::move(*bytes);
    } else {
      return fail(platform::Tr("unknown value type"));
    }
    current->values.push_back(std::move(v));
  }
  if (number == 0) return fail(platform::Tr("empty file"));
  return keys;
}

// ---- the host -----------------------------------------------------------

// The first field of the account's passwd comment, with & standing for the
// capitalised login name as it traditionally does.
std::u16string AccountRealName() {
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !pw.pw_gecos) return {};
  std::string_view gecos(pw.pw_gecos);
  gecos = gecos.substr(0, gecos.find(','));
  std::string name;
  for (char c : gecos) {
    if (c == '&' && pw.pw_name && *pw.pw_name) {
      std::string login(pw.pw_name);
      if (login[0] >= 'a' && login[0] <= 'z') login[0] = static_cast<char>(login[0] - 'a' + 'A');
      name += login;
    } else {
      name += c;
    }
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(0, 1);
  return platform::ToUtf16(name);
}

void SeedOwner(Keys& keys) {
  auto it = keys.find(Fold(OWNER_KEY));
  if (it != keys.end() && FindValue(it->second, OWNER_VALUE)) return;
  std::u16string name = AccountRealName().substr(0, OWNER_NAME_CHARS - 1);
  if (name.empty()) return;
  name.resize(OWNER_NAME_CHARS, u'\0');
  std::vector<BYTE> record = TextBytes(name);
  record.resize(OWNER_NAME_CHARS * 2);
  EnsureKey(keys, OWNER_KEY);
  keys[Fold(OWNER_KEY)].values.push_back({std::u16string(OWNER_VALUE), REG_BINARY, std::move(record)});
}

// 0, or the errno of the failure.
int ReadAll(const std::string& path, std::string& text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(fd);
      return err;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return 0;
}

// Moves a damaged file out of the way without overwriting an earlier one.
std::string SetAside(const std::string& path) {
  for (int n = 1; n < 10000; ++n) {
    std::string aside = path + ".damaged-" + std::to_string(n);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    if (errno == EEXIST) continue;
    if (errno == EINVAL || errno == ENOSYS) {  // a file system without no-replace renames
      if (std::filesystem::exists(aside)) continue;
      if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
    }
    return {};
  }
  return {};
}

// ---- the in-memory copy -------------------------------------------------

struct Store {
  std::string path;  // the file the keys were read from
  FileStamp stamp;
  bool synced = false;
  // The file exists but could not be read, or is damaged and could not be
  // set aside: changes are refused so that rewriting it cannot lose what it
  // holds.
  bool unreadable = false;
  Keys keys;
};

std::string& Notice() {
  static std::string notice;
  return notice;
}

Store& TheStore() {
  static Store store;
  return store;
}

// Brings the in-memory keys up to date with the file, reading it again only
// when it is another file or was replaced since it was last read.
Store& Sync() {
  Store& store = TheStore();
  std::string path = platform::RegistryPath();
  FileStamp stamp = StampOf(path);
  if (store.synced && store.path == path && store.stamp == stamp) return store;
  store = Store{path, stamp, true, false, {}};
  if (stamp.exists) {
    std::string text;
    if (int err = ReadAll(path, text)) {
      store.unreadable = true;
      // TRANSLATORS: the settings file's path, then why it cannot be read
      Notice() = platform::Format(
          platform::Tr("The settings file %s cannot be read (%s); the settings cannot be changed until it can."),
          path.c_str(), std::strerror(err));
      std::fprintf(stderr, "lunetta: %s\n", Notice().c_str());
      return store;
    }
    std::string error;
    if (auto keys = Parse(text, error)) {
      store.keys = std::move(*keys);
    } else {
      std::string aside = SetAside(path);
      if (aside.empty()) {
        // TRANSLATORS: the settings file's path, then where in it the damage lies (for whoever mends it by hand)
        Notice() = platform::Format(
            platform::Tr("The settings file %s is damaged (%s); it could not be set aside, and the settings start anew."),
            path.c_str(), error.c_str());
      } else {
        // TRANSLATORS: the settings file's path, where in it the damage lies, and the name it was set aside as
        Notice() = platform::Format(
            platform::Tr("The settings file %s is damaged (%s); it was set aside as %s, and the settings start anew."),
            path.c_str(), error.c_str(), aside.c_str());
      }
      std::fprintf(stderr, "lunetta: %s\n", Notice().c_str());
      store.unreadable = aside.empty();
      store.stamp = StampOf(path);
    }
  }
  SeedOwner(store.keys);
  return store;
}

// Serialises changes between processes sharing a device root, so that two
// read-change-write rounds cannot lose each other's change.
class ChangeLock {
 public:
  ChangeLock() {
    platform::MakeDeviceRoot();  // a failure shows as the lock file's
    fd_ = ::open((platform::DeviceRoot() + "/registry.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~ChangeLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  ChangeLock(const ChangeLock&) = delete;
  ChangeLock& operator=(const ChangeLock&) = delete;

 private:
  int fd_ = -1;
};

// Applies `change` to a copy of the keys and keeps it only once the file holds it.
template <typename Change>
LONG Modify(Change change) {
  ChangeLock lock;
  Store& store = Sync();
  Keys keys = store.keys;
  bool changed = false;
  LONG result = change(keys, changed);
  if (result != ERROR_SUCCESS || !changed) return result;
  if (store.unreadable) return ERROR_ACCESS_DENIED;
  const std::string text = Serialize(keys);
  platform::AtomicFileWriter file;
  if (!(file.Open(store.path) && file.Write(text.data(), text.size()) && file.Commit()))
    return GetLastError() != ERROR_SUCCESS ? static_cast<LONG>(GetLastError()) : ERROR_WRITE_FAULT;
  store.keys = std::move(keys);
  store.stamp = StampOf(store.path);
  return ERROR_SUCCESS;
}

// ---- handles ------------------------------------------------------------

// Open keys by handle value; handles are numbers, never dereferenced, so a
// stale or made-up handle is an error and not a crash.
std::map<std::uintptr_t, std::u16string>& OpenKeys() {
  static std::map<std::uintptr_t, std::u16string> keys;
  return keys;
}

HKEY NewHandle(std::u16string path) {
  static std::uintptr_t next = 0x1000;
  OpenKeys()[next] = std::move(path);
  return reinterpret_cast<HKEY>(next++);
}

// The full path of `subKey` below `key`, or nothing when `key` is no key.
std::optional<std::u16string> Resolve(HKEY key, LPCWSTR subKey) {
  std::u16string path;
  if (key == HKEY_CURRENT_USER) {
    path = CURRENT_USER_ROOT;
  } else if (key == HKEY_LOCAL_MACHINE) {
    path = LOCAL_MACHINE_ROOT;
  } else {
    auto it = OpenKeys().find(reinterpret_cast<std::uintptr_t>(key));
    if (it == OpenKeys().end()) return std::nullopt;
    path = it->second;
  }
  for (const auto& part : SplitPath(subKey ? std::u16string_view(subKey) : std::u16string_view()))
    path += u'\\' + part;
  return path;
}

const Value* Lookup(const Keys& keys, std::u16string_view path, LPCWSTR name) {
  auto it = keys.find(Fold(path));
  return it == keys.end() ? nullptr : FindValue(it->second, name ? name : u"");
}

}  // namespace

namespace platform {

std::string RegistryPath() { return DeviceRoot() + "/registry.txt"; }


std::string TakeRegistryNotice() {
  std::string notice;
  notice.swap(Notice());
  return notice;
}

}  // namespace platform

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES, PHKEY result,
                     LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  auto path = Resolve(key, subKey);
  if (!path) return ERROR_INVALID_HANDLE;
  bool created = false;
  LONG status = Modify([&](Keys& keys, bool& changed) {
    changed = created = !keys.contains(Fold(*path));
    EnsureKey(keys, *path);
    return ERROR_SUCCESS;
  });
  if (status != ERROR_SUCCESS) return status;
  *result = NewHandle(TheStore().keys.at(Fold(*path)).path);
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  auto path = Resolve(key, subKey);
  if (!path) return ERROR_INVALID_HANDLE;
  const Keys& keys = Sync().keys;
  auto it = keys.find(Fold(*path));
  // The two roots always exist, even on a device that has never stored anything.
  if (it == keys.end() && !IsRootName(*path)) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(it == keys.end() ? *path : it->second.path);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  return OpenKeys().erase(reinterpret_cast<std::uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD dataBytes) {
  if (data && !dataBytes) return ERROR_INVALID_PARAMETER;
  auto path = Resolve(key, nullptr);
  if (!path) return ERROR_INVALID_HANDLE;
  const Value* v = Lookup(Sync().keys, *path, valueName);
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->type;
  if (!dataBytes) return ERROR_SUCCESS;
  DWORD size = static_cast<DWORD>(v->data.size());
  if (data && *dataBytes < size) {
    *dataBytes = size;
    return ERROR_MORE_DATA;
  }
  if (data && size) std::memcpy(data, v->data.data(), size);
  *dataBytes = size;
  return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataBytes) {
  if (!data && dataBytes) return ERROR_INVALID_PARAMETER;
  auto path = Resolve(key, nullptr);
  if (!path) return ERROR_INVALID_HANDLE;
  std::u16string name = valueName ? valueName : u"";
  std::vector<BYTE> bytes(data, data + dataBytes);
  return Modify([&](Keys& keys, bool& changed) {
    // A key removed by another process comes back when a value is stored in it.
    EnsureKey(keys, *path);
    Key& k = keys.at(Fold(*path));
    if (Value* v = FindValue(k, name)) {
      changed = v->type != type || v->data != bytes;
      v->type = type;
      v->data = std::move(bytes);
    } else {
      changed = true;
      k.values.push_back({name, type, std::move(bytes)});
    }
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
  auto path = Resolve(key, nullptr);
  if (!path) return ERROR_INVALID_HANDLE;
  std::u16string folded = Fold(valueName ? valueName : u"");
  return Modify([&](Keys& keys, bool& changed) {
    auto it = keys.find(Fold(*path));
    if (it == keys.end()) return ERROR_FILE_NOT_FOUND;
    auto& values = it->second.values;
    for (auto v = values.begin(); v != values.end(); ++v) {
      if (Fold(v->name) == folded) {
        values.erase(v);
        changed = true;
        return ERROR_SUCCESS;
      }
    }
    return ERROR_FILE_NOT_FOUND;
  });
}
