#pragma once
// An add-in as an in-process server: a shared library that exports a class
// factory and its own registration, as a COM server exports
// DllGetClassObject and DllRegisterServer.

#include "dispatch.h"

#include <memory>
#include <string_view>

namespace vbide {

class ClassFactory {
public:
    virtual ~ClassFactory() = default;
    // A new object of the class registered under `progId`, or nothing.
    virtual std::shared_ptr<vb::Dispatch> CreateObject(std::u16string_view progId) = 0;
};

// extern "C" vbide::ClassFactory* ZwGetClassObject();
inline constexpr const char* kGetClassObjectEntry = "ZwGetClassObject";
using GetClassObjectFunction = ClassFactory* (*)();

// extern "C" int ZwRegisterServer(const char16_t* libraryPath); 0 on success.
inline constexpr const char* kRegisterServerEntry = "ZwRegisterServer";
// extern "C" int ZwUnregisterServer(const char16_t* libraryPath); 0 on success.
inline constexpr const char* kUnregisterServerEntry = "ZwUnregisterServer";
using RegistrationFunction = int (*)(const char16_t* libraryPath);

}  // namespace vbide
