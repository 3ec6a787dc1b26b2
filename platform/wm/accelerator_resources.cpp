/*
 * Keeps accelerator resources in a function-local map keyed by id, filled by registration and read
 * by lookup.
 */
#include "platform/accelerator_resources.h"

#include <map>

namespace platform {
namespace {

std::map<UINT, AcceleratorResource>& Table() {
  static std::map<UINT, AcceleratorResource> table;
  return table;
}

}  // namespace

// Registering an id again replaces its entry.
void RegisterAcceleratorResource(const AcceleratorResource& resource) { Table()[resource.id] = resource; }

const AcceleratorResource* FindAcceleratorResource(UINT id) {
  auto it = Table().find(id);
  return it == Table().end() ? nullptr : &it->second;
}

}  // namespace platform
