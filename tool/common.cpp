// SPDX-License-Identifier: GPL-3.0-or-later
// What the commands of lunetta-tool share: options, messages, the password.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/clock.h"
#include "core/last_error.h"
#include "core/translation.h"
#include "core/unicode.h"
#include "core/wipe.h"
#include "foundation/date.h"
#include "resources/strings/string_table.h"
#include "storage/backups.h"
#include "storage/folders.h"
#include "storage/user_lock.h"
#include "storage/user_store.h"
#include "tool/tool.h"

namespace tool {

// Walks the arguments once: --user, --password-file and --table take a value after '=' or as the
// next word, a repeat overwrites the earlier value, and every other word is appended to
// options->rest in order for the command to judge. Fails only when one of the three ends the
// arguments without a value.
bool ParseOptions(const std::vector<std::string>& args, Options* options) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {  // what follows is no option, even when it looks like one
      options->rest.insert(options->rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    // With no '=', substr(0, npos) keeps the whole word, so "--user=ann" and "--user" both give
    // the name "--user", while "--username" matches nothing.
    const size_t equals = args[i].find('=');
    const std::string name = args[i].substr(0, equals);
    std::string* target = name == "--user" ? &options->user
                          : name == "--password-file" ? &options->passwordFile
                          : name == "--table" ? &options->table
                                              : nullptr;
    if (!target) {
      options->rest.push_back(args[i]);
      continue;
    }
    if (!OptionValue(args, &i, target)) return false;
    // Kept apart from the path, so "--password-file=" with an empty value still sends Obtain to a
    // file instead of the terminal.
    if (target == &options->passwordFile) options->hasPasswordFile = true;
  }
  return true;
}

// The next word is taken even when it looks like an option: "--user --table x" makes the user
// "--table". i is advanced only in that case.
bool OptionValue(const std::vector<std::string>& args, size_t* i, std::string* value) {
  const size_t equals = args[*i].find('=');
  if (equals != std::string::npos) {
    *value = args[*i].substr(equals + 1);
  } else if (*i + 1 < args.size()) {
    *value = args[++*i];
  } else {
    PrintError(Format(platform::Tr("option %s needs a value"), args[*i].c_str()));
    return false;
  }
  return true;
}

void PrintError(const std::string& message) { std::fprintf(stderr, "lunetta-tool: %s\n", message.c_str()); }

std::string LineMessage(int line, const std::string& why) {
  // TRANSLATORS: the number of a line of the input, then what is wrong with it
  return Format(platform::Tr("line %d: %s"), line, why.c_str());
}

std::string ErrorText(DWORD code) {
  if (LPCWSTR text = ErrorCodeText(code)) return platform::ToUtf8(text);
  return Format(platform::Tr("unknown error %lu"), static_cast<unsigned long>(code));
}

// Only the first line break is joined: "A\nB\nC" becomes "A: B\nC". The failure detail is cleared
// as soon as its message is built.
std::string FailureText(DWORD code) {
  std::string text = platform::ToUtf8(FailureMessage(code));
  platform::ClearFailureDetail();
  const size_t line = text.find('\n');
  if (line != std::string::npos) text.replace(line, 1, ": ");  // one line on the terminal
  return text;
}

// For a name IsValidUserName refuses, *user still holds the converted text although false is
// returned.
bool UserName(const Options& options, std::u16string* user) {
  if (options.user.empty()) {
    PrintError(platform::Tr("--user NAME is required"));
    return false;
  }
  *user = platform::ToUtf16(options.user);
  if (!IsValidUserName(user->c_str())) {
    // TRANSLATORS: a name given on the command line, then why it is refused
    PrintError(Format(platform::Tr("'%s': %s"), options.user.c_str(), ErrorText(IDS_INVALID_USER_NAME).c_str()));
    return false;
  }
  return true;
}

// Removes every --format from rest, with its value when that is the next word, so the command sees
// only its own words. The last one given wins, and *format keeps the caller's value when none is
// given. The value is case-sensitive, so "Modern" is refused.
bool TakeFormatOption(std::vector<std::string>* rest, DataFormat* format, bool* given) {
  *given = false;
  for (size_t i = 0; i < rest->size(); ++i) {
    const std::string& word = (*rest)[i];
    const size_t equals = word.find('=');
    if (word.substr(0, equals) != "--format") continue;
    size_t end = i + 1;
    std::string value;
    if (equals != std::string::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 < rest->size()) {
      value = (*rest)[i + 1];
      end = i + 2;
    } else {
      PrintError(Format(platform::Tr("option %s needs a value"), "--format"));
      return false;
    }
    if (value != "modern" && value != "handheld") {
      PrintError(Format(platform::Tr("unknown format '%s' (modern or handheld)"), value.c_str()));
      return false;
    }
    *format = value == "modern" ? DataFormat::MODERN : DataFormat::HANDHELD;
    *given = true;
    rest->erase(rest->begin() + static_cast<std::ptrdiff_t>(i), rest->begin() + static_cast<std::ptrdiff_t>(end));
    // The following word has slid into position i. At i = 0 the decrement wraps and the loop's ++i
    // restores 0, so that word is still examined.
    --i;
  }
  return true;
}

const char* FormatName(DataFormat format) { return format == DataFormat::MODERN ? "modern" : "handheld"; }

// With orBackups, which BackupsCommand and RestoreCommand pass, a folder of backups alone counts,
// so backups can be listed and restored for a user whose diary folder is gone.
bool HasDiary(const std::u16string& user, bool orBackups) {
  WCHAR folder[MAX_PATH];
  if (UserFolder(user.c_str(), folder, MAX_PATH) && IsFolder(folder)) return true;
  if (orBackups && UserBackupFolder(user.c_str(), folder, MAX_PATH) && IsFolder(folder)) return true;
  PrintError(Format(platform::Tr("no diary for user %s"), platform::ToUtf8(user).c_str()));
  return false;
}

bool MayWrite(const std::u16string& user) {
  if (!UserSessionOpen(user.c_str())) return true;
  PrintError(Format(platform::Tr("%s's diary is open in Lunetta; close it first"), platform::ToUtf8(user).c_str()));
  return false;
}

// A failed write to buffered output may only show at the flush; checking both fflush and ferror
// turns it into EXIT_FAILED instead of success.
int FinishOutput() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return EXIT_OK;
  PrintError(Format(platform::Tr("cannot write to standard output: %s"), std::strerror(errno)));
  return EXIT_FAILED;
}

// A new diary is made in newDiary's format. With formatGiven, an existing diary in another format
// is refused rather than opened. Every failure is printed before false is returned.
bool OpenStore(UserStore& store, const std::u16string& user, const Password& password, DiaryKey* key,
               DataFormat newDiary, bool formatGiven) {
  UserFilesLock lock;  // the key and the tables from the same files
  if (!lock.Lock(user.c_str())) {
    PrintError(FailureText(GetLastError()));
    return false;
  }
  if (!MakeDiaryKey(user.c_str(), password.Text(), newDiary, NewDiaryKdfLimits(), key)) {
    PrintError(FailureText(GetLastError()));
    return false;
  }
  // MakeDiaryKey gives a new diary the format asked for, so another format
  // is that of files already there.
  if (formatGiven && key->Format() != newDiary) {
    // TRANSLATORS: the user's name, then the format's name as the command line writes it, "modern" or "handheld"
    PrintError(Format(platform::Tr("the diary of %s is in the %s format; 'convert' changes it"),
                      platform::ToUtf8(user).c_str(), FormatName(key->Format())));
    return false;
  }
  if (store.Open(user.c_str(), *key)) return true;
  PrintError(FailureText(GetLastError()));
  return false;
}

// Every digit place is checked, so the stoul calls below cannot throw, and forms such as
// "2006-3-001" fail on position or length.
bool ParseDate(const std::string& text, SYSTEMTIME* day) {
  // Digits exactly where they belong: scanf alone would take "2006-+3-01".
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (const size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const unsigned y = std::stoul(text.substr(0, 4)), m = std::stoul(text.substr(5, 2)), d = std::stoul(text.substr(8));
  SYSTEMTIME t{static_cast<WORD>(y), static_cast<WORD>(m), 0, static_cast<WORD>(d), 0, 0, 0, 0};
  FILETIME count{};
  // Real calendar days within the years the data files accept.
  if (y < 1601 || y > 2500 || !SystemTimeToFileTime(&t, &count)) return false;
  *day = FromDateKey(ToDateKey(t));
  return true;
}

// The year sits in the top 16 bits, then month and day take a byte each: (2006 << 16) | (3 << 8) |
// 1 prints "2006-03-01".
std::string KeyText(DWORD key) {
  char text[16];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", key >> 16, (key >> 8) & 0xFF, key & 0xFF);
  return text;
}

Password::Password() {
  platform::KeepOutOfSwap(text_, sizeof text_);
  std::memset(text_, 0, sizeof text_);
}

// The buffer is wiped before it is unlocked, so it never becomes pageable while it still holds the
// password.
Password::~Password() {
  platform::SecureWipe(text_, sizeof text_);
  platform::UnlockFromSwap(text_, sizeof text_);
}

namespace {

// Reads one line (without its end) into line, straight from the descriptor
// so that no library buffer keeps a copy; bytes past the buffer are read but
// dropped. False when reading fails: that must not pass for an empty
// password, or the diary would be written in the clear.
bool ReadLine(int fd, char* line, size_t size, size_t* length) {
  *length = 0;
  char c = 0;
  for (;;) {
    const ssize_t n = read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // End of input ends the line like a newline. A file without a final newline gives its text,
    // and an empty file gives an empty password.
    if (n == 0 || c == '\n') break;
    if (*length < size) line[(*length)++] = c;
  }
  // One CR before the LF is dropped, so a file with CR LF endings gives the same password.
  if (*length > 0 && line[*length - 1] == '\r') --*length;
  c = 0;
  return true;
}

void NoTerminal() {
  PrintError(platform::Tr("no terminal to ask for the password: give --password-file FILE (- for standard input; "
                          "an empty file for a diary without a password)"));
}

}  // namespace

// Decoded here, not with platform::ToUtf16, so that no heap string ever holds
// the password.
void Password::SetFromUtf8(const char* bytes, size_t length) {
  // Malformed bytes, overlong forms, values above U+10FFFF and encoded surrogates each become
  // U+FFFD, one byte at a time. C3 A9 decodes as (0x03 << 6) | 0x29 = U+00E9, and U+1F600 becomes
  // the pair 0xD83D 0xDE00.
  std::memset(text_, 0, sizeof text_);
  size_t used = 0;
  for (size_t i = 0; i < length;) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // -1 marks a continuation byte or a byte from F8 to FF. The !ok test below comes first, so
    // kMin is never indexed with it.
    const int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < length;
    for (int k = 1; ok && k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(bytes[i + k]);
      ok = (t & 0xC0) == 0x80;
      c = (c << 6) | (t & 0x3F);
    }
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
      c = 0xFFFD;
      i += 1;
    } else {
      i += static_cast<size_t>(extra) + 1;
    }
    const size_t units = c >= 0x10000 ? 2 : 1;
    if (used + units > MAX_CHARS) break;  // cut as at the login, never inside a pair
    if (units == 2) {
      text_[used++] = static_cast<WCHAR>(0xD800 | ((c - 0x10000) >> 10));
      text_[used++] = static_cast<WCHAR>(0xDC00 | ((c - 0x10000) & 0x3FF));
    } else {
      text_[used++] = static_cast<WCHAR>(c);
    }
    c = 0;
  }
}

// Reads one line from the password file, from standard input for "-", or from the terminal with
// echo off. The stack buffer is wiped after every read, and standard input is not closed. Bytes
// past the buffer's 256 are dropped by ReadLine.
bool Password::Obtain(const Options& options) {
  char line[256];
  size_t length = 0;
  if (options.hasPasswordFile) {
    const bool standardInput = options.passwordFile == "-";
    const int fd = standardInput ? 0 : open(options.passwordFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      PrintError(Format(platform::Tr("cannot read the password file '%s': %s"), options.passwordFile.c_str(),
                        std::strerror(errno)));
      return false;
    }
    const int readError = ReadLine(fd, line, sizeof line, &length) ? 0 : errno;
    if (!standardInput) close(fd);
    if (readError != 0) {
      platform::SecureWipe(line, sizeof line);
      PrintError(Format(platform::Tr("cannot read the password file '%s': %s"), options.passwordFile.c_str(),
                        std::strerror(readError)));
      return false;
    }
  } else {
    // Reading the terminal itself means a password can be typed even when standard input is
    // redirected.
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
      NoTerminal();
      return false;
    }
    termios saved{};
    if (tcgetattr(tty, &saved) != 0) {
      close(tty);
      NoTerminal();
      return false;
    }
    {
      termios quiet = saved;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      // ECHONL still echoes the Enter key, so later output starts on a fresh line.
      quiet.c_lflag |= ECHONL;
      tcsetattr(tty, TCSAFLUSH, &quiet);
      const std::string prompt = Format(platform::Tr("Password for %s: "), options.user.c_str());
      if (write(tty, prompt.data(), prompt.size()) < 0) {
        // Nothing to do: the prompt is a courtesy, reading still works.
      }
      const bool read = ReadLine(tty, line, sizeof line, &length);
      // The terminal is restored before the result is checked, so a failed read does not leave
      // echo off.
      tcsetattr(tty, TCSAFLUSH, &saved);
      if (!read) {
        close(tty);
        platform::SecureWipe(line, sizeof line);
        PrintError(platform::Tr("cannot read the password from the terminal"));
        return false;
      }
    }
    close(tty);
  }
  SetFromUtf8(line, length);
  platform::SecureWipe(line, sizeof line);
  return true;
}

}  // namespace tool
