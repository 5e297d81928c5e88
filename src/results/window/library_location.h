#pragma once
// The folder the add-in's library file was loaded from.

#include <string>

namespace results {

// Without a closing separator; empty when it cannot be told.
std::u16string addInLibraryFolder();

}  // namespace results
