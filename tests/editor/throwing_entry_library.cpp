// A library whose entry points throw instead of answering.
#include "inproc_server.h"

#include <stdexcept>

extern "C" __attribute__((visibility("default"))) vbide::ClassFactory* ZwGetClassObject() {
    throw std::runtime_error("keine Fabrik");
}

extern "C" __attribute__((visibility("default"))) int ZwRegisterServer(const char16_t*) { throw 7; }
