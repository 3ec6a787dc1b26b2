// SPDX-License-Identifier: GPL-3.0-or-later
// Top-level windows that other programs on the same device root can find.
//
// Each top-level window is one small file in <root>/.windows, named
// "<pid>-<handle in hex>" and holding its class name, a line feed and its
// title (UTF-8); it is written to a temporary name and renamed, so a reader
// never sees half of it. Each program that published a window listens on a
// Unix datagram socket in the abstract namespace, named after a hash of the
// root and its pid. That socket is how a finder tells a live entry from one
// left by a program that crashed (connecting fails; the finder then removes
// the entries of that pid), and how it asks the owner to bring a window
// forward: the datagram "F <handle in hex>". The owner reads its socket while
// it waits for messages. Abstract sockets vanish with their process, so a
// crash leaves nothing that could block a later start.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "core/device_root.h"
#include "core/translation.h"
#include "core/last_error.h"
#include "core/unicode.h"
#include "platform/host.h"
#include "platform/wm/state.h"

namespace fs = std::filesystem;

namespace platform::wm {
namespace {

struct Proxy {
  pid_t pid = 0;
  std::uintptr_t remote = 0;
};

struct Registry {
  int fd = -1;
  pid_t fdPid = 0;
  std::string root;  // the root the socket was named after
  fs::path folder;   // where this process's entries are
  bool cleanupRegistered = false;
  bool warned = false;
  std::unordered_map<std::uintptr_t, fs::path> published;  // handle -> entry file
  std::unordered_map<std::uintptr_t, Proxy> proxies;
  std::uintptr_t lastProxy = 0x80000000u;
};

Registry& R() {
  static auto* registry = new Registry;  // used from an exit handler: never destroyed
  return *registry;
}

std::string CanonicalRoot() {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(fs::path(DeviceRoot()), ec);
  return ec ? DeviceRoot() : root.string();
}

fs::path FolderOf(const std::string& root) { return fs::path(root) / ".windows"; }

sockaddr_un AddressOf(const std::string& root, pid_t pid, socklen_t* length) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : root) hash = (hash ^ c) * 1099511628211ull;
  char name[80];
  int n = std::snprintf(name, sizeof name, "lunetta-wm/%016llx/%ld", static_cast<unsigned long long>(hash),
                        static_cast<long>(pid));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  address.sun_path[0] = 0;  // abstract: no file, gone with the process
  std::memcpy(address.sun_path + 1, name, static_cast<size_t>(n));
  *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
  return address;
}

bool Alive(const std::string& root, pid_t pid) {
  int probe = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (probe < 0) return false;
  socklen_t length = 0;
  sockaddr_un address = AddressOf(root, pid, &length);
  bool alive = connect(probe, reinterpret_cast<sockaddr*>(&address), length) == 0;
  close(probe);
  return alive;
}

bool ParseEntryName(const std::string& name, pid_t* pid, std::uintptr_t* handle) {
  unsigned long long h = 0;
  long p = 0;
  char tail = 0;
  if (name.find('.') != std::string::npos) return false;  // temporary files
  if (std::sscanf(name.c_str(), "%ld-%llx%c", &p, &h, &tail) != 2 || p <= 0) return false;
  *pid = static_cast<pid_t>(p);
  *handle = static_cast<std::uintptr_t>(h);
  return true;
}

void RemoveEntriesOf(const fs::path& folder, pid_t pid) {
  std::error_code ec;
  std::string prefix = std::to_string(pid) + "-";
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) == 0) fs::remove(it->path(), ec);
  }
}

void RemoveOwnEntriesAtExit() {
  Registry& r = R();
  if (!r.folder.empty()) RemoveEntriesOf(r.folder, getpid());
}

void Warn(const std::string& what) {
  Registry& r = R();
  if (r.warned) return;
  r.warned = true;
  std::fprintf(stderr, "lunetta: %s\n",
               Format(Tr("other programs cannot find this program's windows: %s"), what.c_str()).c_str());
}

// Opens this process's socket for the current root (again after a fork or a
// change of root). False when the root cannot hold entries.
bool Listen() {
  Registry& r = R();
  std::string root = CanonicalRoot();
  if (r.fd >= 0 && r.fdPid == getpid() && r.root == root) return true;
  if (r.fd >= 0) close(r.fd);
  r.fd = -1;
  r.published.clear();  // entries of another root or of the parent process are not ours
  std::error_code ec;
  fs::path folder = FolderOf(root);
  MakeDeviceRoot();  // owner-only; a failure shows below
  // Owner-only whatever the umask: the names of the windows say who uses the
  // diary, and an older folder made world-readable is closed now.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    Warn(folder.string() + ": " + std::strerror(errno));
    return false;
  }
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  socklen_t length = 0;
  sockaddr_un address = AddressOf(root, getpid(), &length);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    Warn(std::string("socket: ") + std::strerror(errno));
    if (fd >= 0) close(fd);
    return false;
  }
  r.fd = fd;
  r.fdPid = getpid();
  r.root = root;
  r.folder = folder;
  // Entries under our pid were left by an earlier process that had it.
  RemoveEntriesOf(folder, getpid());
  if (!r.cleanupRegistered) {
    r.cleanupRegistered = true;
    std::atexit(RemoveOwnEntriesAtExit);
  }
  return true;
}

bool ReadEntry(const fs::path& file, std::u16string* className, std::u16string* title) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream content;
  content << in.rdbuf();
  std::string text = content.str();
  size_t newline = text.find('\n');
  if (newline == std::string::npos) return false;
  *className = ToUtf16(text.substr(0, newline));
  *title = ToUtf16(text.substr(newline + 1));
  return true;
}

HWND ProxyFor(pid_t pid, std::uintptr_t remote) {
  Registry& r = R();
  for (auto& [handle, proxy] : r.proxies) {
    if (proxy.pid == pid && proxy.remote == remote) return reinterpret_cast<HWND>(handle);
  }
  r.lastProxy += 8;
  r.proxies[r.lastProxy] = Proxy{pid, remote};
  return reinterpret_cast<HWND>(r.lastProxy);
}

fs::path EntryFile(const fs::path& folder, pid_t pid, std::uintptr_t handle) {
  char name[48];
  std::snprintf(name, sizeof name, "%ld-%llx", static_cast<long>(pid), static_cast<unsigned long long>(handle));
  return folder / name;
}

}  // namespace

void Publish(Wnd* w) {
  if (!Listen()) return;
  Registry& r = R();
  fs::path file = EntryFile(r.folder, getpid(), Key(w->handle));
  fs::path temporary = file;
  temporary += ".new";
  {
    const std::string text = ToUtf8(w->cls->name) + '\n' + ToUtf8(w->text);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool written = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (fd >= 0) close(fd);
    if (!written) {
      Warn(temporary.string() + ": cannot write");
      return;
    }
  }
  std::error_code ec;
  fs::rename(temporary, file, ec);
  if (ec) {
    fs::remove(temporary, ec);
    Warn(file.string() + ": " + ec.message());
    return;
  }
  r.published[Key(w->handle)] = file;
}

void Unpublish(Wnd* w) {
  Registry& r = R();
  auto it = r.published.find(Key(w->handle));
  if (it == r.published.end()) return;
  std::error_code ec;
  fs::remove(it->second, ec);
  r.published.erase(it);
}

HWND FindForeign(LPCWSTR className, LPCWSTR windowName) {
  std::string root = CanonicalRoot();
  fs::path folder = FolderOf(root);
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) files.push_back(it->path());
  for (const fs::path& file : files) {
    pid_t pid = 0;
    std::uintptr_t remote = 0;
    if (!ParseEntryName(file.filename().string(), &pid, &remote) || pid == getpid()) continue;
    std::u16string cls, title;
    if (!ReadEntry(file, &cls, &title)) continue;
    if (className && !SameClassName(cls, className)) continue;
    if (windowName && title != std::u16string_view(windowName)) continue;
    if (!Alive(root, pid)) {
      RemoveEntriesOf(folder, pid);
      continue;
    }
    return ProxyFor(pid, remote);
  }
  return nullptr;
}

bool IsForeign(HWND handle) { return handle && R().proxies.count(Key(handle)) > 0; }

bool ForeignAlive(HWND handle) {
  auto it = R().proxies.find(Key(handle));
  if (it == R().proxies.end()) return false;
  std::string root = CanonicalRoot();
  std::error_code ec;
  return fs::exists(EntryFile(FolderOf(root), it->second.pid, it->second.remote), ec) &&
         Alive(root, it->second.pid);
}

BOOL ForegroundForeign(HWND handle) {
  Registry& r = R();
  auto it = r.proxies.find(Key(handle));
  if (it == r.proxies.end()) return FALSE;
  Proxy proxy = it->second;
  std::string root = CanonicalRoot();
  int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  socklen_t length = 0;
  sockaddr_un address = AddressOf(root, proxy.pid, &length);
  char request[32];
  int n = std::snprintf(request, sizeof request, "F %llx", static_cast<unsigned long long>(proxy.remote));
  bool sent = fd >= 0 && sendto(fd, request, static_cast<size_t>(n), MSG_DONTWAIT | MSG_NOSIGNAL,
                                reinterpret_cast<sockaddr*>(&address), length) == n;
  int err = errno;
  if (fd >= 0) close(fd);
  if (!sent) {
    if (err == ECONNREFUSED || err == ENOENT) RemoveEntriesOf(FolderOf(root), proxy.pid);
    r.proxies.erase(it);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

void PollForeignRequests() {
  Registry& r = R();
  if (r.fd < 0 || r.fdPid != getpid()) return;
  char buffer[64];
  for (;;) {
    ssize_t n = recv(r.fd, buffer, sizeof buffer - 1, MSG_DONTWAIT);
    if (n < 0) return;
    buffer[n] = 0;
    unsigned long long handle = 0;
    if (std::sscanf(buffer, "F %llx", &handle) != 1) continue;
    auto window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(handle));
    Wnd* w = Find(window);
    if (w && IsTopLevel(w) && !w->destroying) {
      SetForegroundWindow(window);
      CurrentHost().BringToFront();
    }
  }
}

bool ListeningForForeignRequests() {
  Registry& r = R();
  return r.fd >= 0 && r.fdPid == getpid() && !r.published.empty();
}

}  // namespace platform::wm
