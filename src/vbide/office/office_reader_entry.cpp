// The entry point of the Office reader library. Nothing may cross it but
// the result: every failure is turned into its phrase here.
#include "office_container.h"
#include "office_reader_library.h"
#include "vba_format_error.h"

#include <new>

extern "C" __attribute__((visibility("default"))) int zwReadOfficeDocument(const char* path,
                                                                          vbide::office::VbaProject* project,
                                                                          std::u16string* reason) {
    using namespace vbide::office;
    static_assert(std::is_same_v<decltype(&zwReadOfficeDocument), ReadOfficeDocumentEntry>);
    try {
        *project = readOfficeDocument(path);
        return kOfficeRead;
    } catch (const FormatError& e) {
        *reason = e.reason();
        return kOfficeFormatError;
    } catch (const std::bad_alloc&) {
        return kOfficeOutOfMemory;
    } catch (...) {
        *reason = u"kann nicht gelesen werden";
        return kOfficeFormatError;
    }
}
