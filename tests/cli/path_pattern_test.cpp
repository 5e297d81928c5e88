/*
 * Tests path patterns through a table in which each case names a pattern, a path and whether the
 * two match. The pattern has to cover the whole path, and upper and lower case differ. On failure
 * both texts are printed, as the values alone would only say true or false.
 */
#include "path_pattern.h"

#include <gtest/gtest.h>

namespace {

struct PatternCase {
    const char* pattern;
    const char* path;
    bool matches;
};

class Pattern : public testing::TestWithParam<PatternCase> {};

TEST_P(Pattern, MatchesTheWholePathInsideTheFolder) {
    EXPECT_EQ(cli::PathPattern(GetParam().pattern).matches(GetParam().path), GetParam().matches)
        << GetParam().pattern << " ~ " << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pattern,
    testing::Values(PatternCase{"a.bas", "a.bas", true}, PatternCase{"a.bas", "x/a.bas", false},
                    PatternCase{"*.bas", "a.bas", true}, PatternCase{"*.bas", "x/a.bas", false},
                    PatternCase{"**/*.bas", "a.bas", true}, PatternCase{"**/*.bas", "x/y/a.bas", true},
                    PatternCase{"vendor/**", "vendor", true}, PatternCase{"vendor/**", "vendor/x/a.bas", true},
                    PatternCase{"vendor/**", "vendorx/a.bas", false}, PatternCase{"vendor", "vendor", true},
                    PatternCase{"a/**/b.cls", "a/b.cls", true}, PatternCase{"a/**/b.cls", "a/x/y/b.cls", true},
                    PatternCase{"a/**/b.cls", "a/x/y/c.cls", false}, PatternCase{"**", "a/b/c.frm", true},
                    PatternCase{"M?dul[0-9].bas", "Modul7.bas", true}, PatternCase{"M?dul[0-9].bas", "Modul.bas", false},
                    PatternCase{"*.BAS", "a.bas", false}, PatternCase{"gen/", "gen", true},
                    PatternCase{"./gen/*", "gen/a.bas", true}, PatternCase{"**/**/z.bas", "z.bas", true},
                    PatternCase{"*", "a/b.bas", false}, PatternCase{"", "a.bas", false}));

}  // namespace
