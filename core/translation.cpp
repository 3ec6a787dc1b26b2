
#include <libintl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/translation.h"
#include "core/unicode.h"

// gettext's own counter of catalogue changes: raising it drops the
// translations gettext has cached, which it keys by locale, not by LANGUAGE
// (the gettext manual's advice for a program that changes LANGUAGE).
extern "C" int _nl_msg_cat_cntr;

namespace {

constexpr char DOMAIN[] = "lunetta";

// The texts looked up under one choice of language. A switch starts a new
// one and keeps the old: pointers handed out stay valid.
struct Catalogue {
  std::unordered_map<std::u16string, std::u16string> wide;
  std::unordered_map<std::string, std::string> narrow;
};

std::mutex mutex;
std::vector<std::unique_ptr<Catalogue>> catalogues;
Catalogue* current = nullptr;
// The LANGUAGE value set here for a locale the host lacks, so that the next
// start does not take it for the user's.
std::string languageSetHere;

std::string CatalogueFolder() {
  if (const char* dir = std::getenv("LUNETTA_LOCALE_DIR"); dir != nullptr && *dir != 0) return dir;
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string folder = n > 0 ? std::string(exe, static_cast<size_t>(n)) : "./program";
  folder.erase(folder.rfind('/'));
  if (folder.size() >= 4 && folder.compare(folder.size() - 4, 4, "/bin") == 0) {
    return folder + "/../share/locale";
  }
  // The build's locale/ lies at its top, beside the programs, one folder above
  // the tests, demos and benchmarks: no path of the build machine is compiled in.
  struct stat st {};
  if (stat((folder + "/locale").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return folder + "/locale";
  return folder + "/../locale";
}

const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? value : nullptr;
}

// gettext answers in English when the locale the user named is not installed
// (never generated on this host), although the catalogue is there. The
// language is still what she asked for: keep the messages category on the
// built-in UTF-8 locale and name her language through LANGUAGE.
void ChooseMessagesLocale() {
  if (!languageSetHere.empty()) {
    const char* language = std::getenv("LANGUAGE");
    if (language != nullptr && languageSetHere == language) unsetenv("LANGUAGE");
    languageSetHere.clear();
  }
  if (setlocale(LC_MESSAGES, "") != nullptr) return;
  setlocale(LC_MESSAGES, "C.UTF-8");
  if (NonEmptyEnv("LANGUAGE")) return;
  const char* name = NonEmptyEnv("LC_ALL");
  if (!name) name = NonEmptyEnv("LC_MESSAGES");
  if (!name) name = NonEmptyEnv("LANG");
  if (!name) return;
  std::string language(name);
  language.erase(std::min(language.find('.'), language.find('@')));
  if (language.empty() || language == "C" || language == "POSIX") return;
  languageSetHere = language;
  setenv("LANGUAGE", language.c_str(), 1);
}

// The catalogue's text, or null when it has none.
const char* Lookup(const char* english) {
  if (*english == 0) return nullptr;  // the empty msgid is the catalogue's header
  const char* translated = dgettext(DOMAIN, english);
  return translated != english && translated != nullptr && *translated != 0 ? translated : nullptr;
}

}  // namespace

namespace platform {

void StartTranslations() {
  std::lock_guard lock(mutex);
  ChooseMessagesLocale();
  bindtextdomain(DOMAIN, CatalogueFolder().c_str());
  bind_textdomain_codeset(DOMAIN, "UTF-8");
  ++_nl_msg_cat_cntr;
  catalogues.push_back(std::make_unique<Catalogue>());
  current = catalogues.back().get();
}

void StopTranslations() {
  std::lock_guard lock(mutex);
  current = nullptr;
}

LPCWSTR Tr(LPCWSTR english) {
  if (english == nullptr) return english;
  std::lock_guard lock(mutex);
  if (!current) return english;
  std::u16string key(english);
  if (auto found = current->wide.find(key); found != current->wide.end()) {
    return found->second.empty() ? english : found->second.c_str();
  }
  const char* translated = Lookup(ToUtf8(key).c_str());
  auto& text = current->wide[std::move(key)];
  if (translated) text = ToUtf16(translated);
  return text.empty() ? english : text.c_str();
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

const char* Tr(const char* english) {
  if (english == nullptr) return english;
  std::lock_guard lock(mutex);
  if (!current) return english;
  std::string key(english);
  if (auto found = current->narrow.find(key); found != current->narrow.end()) {
    return found->second.empty() ? english : found->second.c_str();
  }
  const char* translated = Lookup(english);
  auto& text = current->narrow[std::move(key)];
  if (translated) text = translated;
  return text.empty() ? english : text.c_str();
}

}  // namespace platform
