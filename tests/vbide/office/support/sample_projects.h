#pragma once
// Test support: the projects several tests build documents from.

#include "vba_document_builder.h"

#include <string>

namespace office_test {

// A module's source as the editor stores it: VB_Name first.
std::string moduleSource(const std::string& name, const std::string& code, Kind kind = Kind::Standard);

TestModule makeModule(const std::string& name, std::string source, Kind kind = Kind::Standard);

// Four modules, one of each kind, in the order Document, Standard, Class, Form.
TestProject sampleProject();

}  // namespace office_test
