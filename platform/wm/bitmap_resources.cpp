/*
 * Keeps bitmap resources in a map keyed by id, created on first use and never freed.
 */
#include "platform/bitmap_resources.h"

#include <map>

namespace platform {
namespace {

std::map<UINT, BitmapResource>& Table() {
  static auto* table = new std::map<UINT, BitmapResource>;  // usable until the process ends
  return *table;
}

}  // namespace

void RegisterBitmapResource(const BitmapResource& resource) { Table()[resource.id] = resource; }

// Null when no resource has the id; otherwise a pointer into the map.
const BitmapResource* FindBitmapResource(UINT id) {
  auto it = Table().find(id);
  return it == Table().end() ? nullptr : &it->second;
}

}  // namespace platform
