#pragma once
// The search options in memory; written only by OptionenLesen. Each
// thread has its own: a scan spread over threads gives each the same.

#include <string>

struct SuchoptionenTyp {
    std::u16string ToDoSuchwort;  // empty before the first read
    bool CaseSensitiv = false;    // false before the first read
};

extern thread_local SuchoptionenTyp Suchoptionen;
