/*
 * Forwards calls by member name to their object and holds the argument count check.
 */
#include "dispatch.h"

namespace vb {

void callByName(const std::shared_ptr<Dispatch>& object, std::u16string_view member,
                std::span<ArgRef> args) {
    if (!object) raise(err::ObjektNichtFestgelegt);
    object->invoke(member, args);
}

// Belongs before argument(), which indexes the span without a bounds check.
void expectArgumentCount(std::span<ArgRef> args, std::size_t count) {
    if (args.size() != count) raise(err::FalscheArgumentanzahl);
}

}  // namespace vb
