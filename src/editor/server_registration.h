#pragma once
// zettelwart-editor --register LIB / --unregister LIB: the library
// registers its classes and its add-in itself.

#include <filesystem>
#include <iosfwd>

namespace editor {

enum class Registration { Register, Unregister };

// Prints one line to `out` and returns 0, or one line naming the library
// to `err` and returns 2.
int runServerRegistration(Registration what, const std::filesystem::path& library, std::ostream& out,
                          std::ostream& err);

}  // namespace editor
