#pragma once
// A small scan result built by hand: a hit in a module file and one in an
// Office document, as the formats' exact bytes are tested on.

#include "scan_result.h"

inline cli::ScanResult sampleResult() {
    cli::ScanResult result;
    result.markers = {u"ToDo:", u"FIXME"};
    result.sources = {{u"projekt/Modul1.bas", false}, {u"Mappe.xlsm", true}};
    result.list.add({{u"Modul1", u"Deklaration", u"", u"2"}, 0});
    result.locations.push_back({0, 3, 5, 0, true});
    result.list.add({{u"Modul2", u"Prüfe", u"say \"hi\"", u"1234"}, 1});
    result.locations.push_back({1, 0, 9, 1, false});
    return result;
}
