#pragma once
// Test support: what a loaded project shows, in comparable form.

#include "memory_model.h"

#include <string>
#include <tuple>
#include <vector>

namespace office_test {

using ComponentView = std::tuple<std::u16string, vbide::vbext_ComponentType, std::int32_t>;

// Name, kind and line count of every component, in order.
std::vector<ComponentView> componentsOf(vbide::MemoryVBProject& project);
// All lines of a component's code module joined by CR LF.
std::u16string codeOf(vbide::MemoryVBProject& project, std::u16string_view component);

}  // namespace office_test
