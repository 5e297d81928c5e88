#pragma once
// Calls by member name at run time (VB's late binding). Arguments travel
// by reference, so a callee may change the caller's variables.

#include "vb_error.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace vb {

using ArgRef = std::variant<std::u16string*, std::int32_t*, bool*>;
// What a function or property get gives back; empty for a Sub.
using Value = std::variant<std::monostate, std::u16string, std::int32_t, bool>;

class Dispatch {
public:
    virtual ~Dispatch() = default;
    // Unknown member: error 438; wrong argument count: 450; wrong type: 13.
    virtual void invoke(std::u16string_view member, std::span<ArgRef> args) = 0;
    // The same for members with a result.
    virtual Value call(std::u16string_view member, std::span<ArgRef> args) {
        invoke(member, args);
        return {};
    }
};

// Calls `member` on `object`; an empty reference is error 91.
void callByName(const std::shared_ptr<Dispatch>& object, std::u16string_view member,
                std::span<ArgRef> args = {});

void expectArgumentCount(std::span<ArgRef> args, std::size_t count);

template <class T>
T& argument(std::span<ArgRef> args, std::size_t index) {
    auto* slot = std::get_if<T*>(&args[index]);
    if (slot == nullptr || *slot == nullptr) raise(err::TypenUnverträglich);
    return **slot;
}

}  // namespace vb
