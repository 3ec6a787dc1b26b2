#include <cstdint>
#include <map>

#include "core/last_error.h"
#include "platform/dialog.h"

// What FindResourceW hands out: one entry of the registry, stable while the
// process runs because entries are replaced in place, never erased.
struct HRSRC__ {
  const platform::DialogTemplate* dialog = nullptr;
};

namespace platform {
namespace {

std::map<UINT, HRSRC__>& Table() {
  static auto* table = new std::map<UINT, HRSRC__>;  // usable until the process ends
  return *table;
}

}  // namespace

void RegisterDialogResource(UINT id, const DialogTemplate* dialog) { Table()[id].dialog = dialog; }

const DialogTemplate* FindDialogResource(UINT id) {
  auto it = Table().find(id);
  return it == Table().end() ? nullptr : it->second.dialog;
}

}  // namespace platform

HRSRC FindResourceW(HINSTANCE, LPCWSTR name, LPCWSTR type) {
  if (type != RT_DIALOG) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  if (IS_INTRESOURCE(name)) {
    auto it = platform::Table().find(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
    if (it != platform::Table().end() && it->second.dialog) return &it->second;
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) { return resource ? resource->dialog : nullptr; }

const void* LockResource(HGLOBAL data) { return data; }
