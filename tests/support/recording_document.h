/*
 * Stands in for the real results document: invoke notes each member name, stores the four
 * arguments of a reported hit, and raises an error for members it does not know.
 */
#pragma once
// A results document for tests: records every call by member name.

#include "dispatch.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RecordedHit {
    std::u16string modul, prozedur, todo;
    std::int32_t zeile;
    bool operator==(const RecordedHit&) const = default;
};

class RecordingDocument final : public vb::Dispatch {
public:
    void invoke(std::u16string_view member, std::span<vb::ArgRef> args) override {
        // Noted before the name is checked, so a refused call is listed too.
        calls.emplace_back(member);
        if (member == u"ErgebnisAnzeigeAddIn") {
            vb::expectArgumentCount(args, 4);
            hits.push_back({vb::argument<std::u16string>(args, 0), vb::argument<std::u16string>(args, 1),
                            vb::argument<std::u16string>(args, 2), vb::argument<std::int32_t>(args, 3)});
            // Written after the hit is stored, so hits keeps the procedure name as it was passed
            // in.
            if (renameProcedureTo) vb::argument<std::u16string>(args, 1) = *renameProcedureTo;
        } else if (member != u"OberflächeZurücksetzen") {
            vb::raise(vb::err::NichtUnterstützt);
        }
    }
    std::vector<std::u16string> calls;
    std::vector<RecordedHit> hits;
    std::optional<std::u16string> renameProcedureTo;
};
