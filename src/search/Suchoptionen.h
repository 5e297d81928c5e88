#pragma once
// The search options in memory; written only by OptionenLesen.

#include <string>

struct SuchoptionenTyp {
    std::u16string ToDoSuchwort;  // empty before the first read
    bool CaseSensitiv = false;    // false before the first read
};

extern SuchoptionenTyp Suchoptionen;
