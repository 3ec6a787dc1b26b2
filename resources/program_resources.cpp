// SPDX-License-Identifier: GPL-3.0-or-later
// One call that registers every resource of a program; the colour pictures
// come from PNG files read here, at start.
#include "resources/program_resources.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>
#include <iterator>
#include <memory>
#include <vector>

#include "core/translation.h"
#include "platform/bitmap_resources.h"
#include "platform/gdi.h"
#include "platform/start_host.h"
#include "resources/diary_bitmaps.h"

void RegisterMenuBarResources();
void RegisterDialogTemplates();

namespace {

struct Picture {
  UINT id;
  const char* file;
  int width;
  int height;
  bool perScale = true;  // drawn for 1x, 2x and 3x
};

constexpr Picture kPictures[] = {
    {IDB_ROSE, "rose.png", 25, 30},
    {IDB_MENU_BAR, "toolbar.png", 16 * MENU_BAR_IMAGE_COUNT, 16},
    {IDB_WORDMARK, "wordmark.png", 238, 63},
    // The window's icon: the desktop scales it to its own sizes.
    {IDB_PROGRAM_ICON, "icon.png", 64, 64, false},
};

// The registry keeps a pointer to the bytes: they stay for the process.
std::vector<std::unique_ptr<std::vector<unsigned char>>>& Kept() {
  static auto* kept = new std::vector<std::unique_ptr<std::vector<unsigned char>>>;
  return *kept;
}

// Registers the picture drawn for the DPI nearest the logical one (1x, 2x or
// 3x: "rose.png", "rose@2x.png", "rose@3x.png") when the file holds a PNG of
// its size; otherwise registers nothing and says why.
bool RegisterPicture(const std::string& folder, const Picture& picture, std::string* error) {
  platform::RegisterBitmapResource({picture.id});  // until it proves good: LoadBitmapW fails cleanly
  const int scale = picture.perScale ? std::clamp(platform::LogicalDpi() / 96, 1, 3) : 1;
  std::string file = picture.file;
  if (scale > 1) file.insert(file.rfind('.'), "@" + std::to_string(scale) + "x");
  const int width = picture.width * scale, height = picture.height * scale;
  std::string path = folder + "/" + file;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = platform::Format(platform::Tr("cannot read the picture %s"), path.c_str());
    return false;
  }
  auto bytes = std::make_unique<std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                            std::istreambuf_iterator<char>());
  platform::BitmapResource resource{picture.id, platform::BitmapFormat::Png, 0, 0, bytes->data(), bytes->size()};
  platform::RegisterBitmapResource(resource);
  HBITMAP bitmap = LoadBitmapW(nullptr, MAKEINTRESOURCEW(picture.id));
  BITMAP size{};
  bool fits = bitmap && GetObjectW(bitmap, sizeof(size), &size) && size.bmWidth == width && size.bmHeight == height;
  if (bitmap) DeleteObject(bitmap);
  if (!fits) {
    platform::RegisterBitmapResource({picture.id});
    // TRANSLATORS: the picture's file, then the width and height it must have
    *error = bitmap ? platform::Format(platform::Tr("the picture %s is not %d x %d pixels"), path.c_str(), width, height)
                    : platform::Format(platform::Tr("the picture %s is damaged (not a PNG file)"), path.c_str());
    return false;
  }
  Kept().push_back(std::move(bytes));
  return true;
}

}  // namespace

bool RegisterProgramResources(const std::string& bitmapFolder, std::string* error) {
  RegisterDiaryBitmaps();
  RegisterMenuBarResources();
  RegisterDialogTemplates();
  bool ok = true;
  std::string problem;
  for (const Picture& picture : kPictures) {
    std::string why;
    if (!RegisterPicture(bitmapFolder, picture, &why)) {
      if (ok) problem = why;
      ok = false;
    }
  }
  if (!ok && error) *error = problem;
  platform::SetProgramIcon(IDB_PROGRAM_ICON);
  return ok;
}

std::string ProgramBitmapFolder() {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string bin = n > 0 ? std::string(self, size_t(n)) : "./program";
  bin.erase(bin.rfind('/'));
  const std::string installed = bin + "/../share/lunetta/bitmaps";
  const std::string built = bin + "/bitmaps";
  if (access(installed.c_str(), R_OK) != 0 && access(built.c_str(), R_OK) == 0) return built;
  return installed;
}
