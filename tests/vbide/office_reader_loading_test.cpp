/*
 * Checks that the Office reader library and libgsf enter the process only when an Office document
 * is loaded, not for plain module files.
 */
#include "project_loader.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

bool loaded(const char* library) {
    // With RTLD_NOLOAD the call returns a handle only for a library already in the process, so
    // asking does not load it.
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);  // only drops the reference RTLD_NOLOAD added
    return handle != nullptr;
}

// This test program links no Office code and loads nothing else first.
TEST(OfficeReaderLoading, ModuleFilesNeverLoadItAnOfficeDocumentDoes) {
    const fs::path folder = fs::temp_directory_path() / ("zw-reader-loading-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "Modul1.bas", std::ios::binary) << "Attribute VB_Name = \"Modul1\"\r\n' ToDo: x\r\n";
    // Were libgsf present already, the checks after the module files would say nothing about the
    // loader.
    ASSERT_FALSE(loaded("libgsf-1.so.114"));
    EXPECT_EQ(vbide::loadProject(folder)->VBComponents()->Count(), 1);
    EXPECT_EQ(vbide::loadProject(folder / "Modul1.bas")->VBComponents()->Count(), 1);
    EXPECT_FALSE(loaded("libzw_office_reader.so"));
    EXPECT_FALSE(loaded("libgsf-1.so.114"));
    fs::remove_all(folder);

    // Has to come after the negative checks, since it brings both libraries in.
    const auto project = vbide::loadProject(fs::path(ZW_FIXTURES_DIR) / "office" / "npoi-spreadsheet-SimpleMacro.xlsm");
    EXPECT_GT(project->VBComponents()->Count(), 0);
    EXPECT_TRUE(loaded("libzw_office_reader.so"));
    EXPECT_TRUE(loaded("libgsf-1.so.114"));
}

}  // namespace
