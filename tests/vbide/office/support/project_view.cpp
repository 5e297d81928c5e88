/*
 * Reduces a loaded project to tuples and text that EXPECT_EQ can compare, reading through the code
 * module so that line counts and text are those a user of the model sees.
 */
#include "project_view.h"

namespace office_test {

std::vector<ComponentView> componentsOf(vbide::MemoryVBProject& project) {
    std::vector<ComponentView> seen;
    for (const auto& c : project.components()) seen.emplace_back(c->Name(), c->Type(), c->CodeModule()->CountOfLines());
    return seen;
}

std::u16string codeOf(vbide::MemoryVBProject& project, std::u16string_view component) {
    const auto module = project.VBComponents()->Item(component)->CodeModule();
    return module->Lines(1, module->CountOfLines());
}

}  // namespace office_test
