/*
 * Translates calls by member name into calls on the wrapped FileDialog. Text settings go through a
 * table of member function pointers, number and Boolean settings through direct comparisons, and
 * whatever is left is treated as a member without arguments. Settings return an empty value, the
 * others what the dialog gives back.
 */
#include "file_dialog_object.h"

#include <functional>
#include <map>

namespace {

using Text = std::u16string;
using TextSetter = void (FileDialog::*)(std::u16string_view);

// Built once on the first call and shared by all objects. The keys are views of string literals
// and so stay valid. Names must match in case, and a further text setting needs just a row here.
const std::map<std::u16string_view, TextSetter>& textSettings() {
    static const std::map<std::u16string_view, TextSetter> settings{
        {u"DefaultDir", &FileDialog::DefaultDir},       {u"InitDir", &FileDialog::InitDir},
        {u"DefaultFileName", &FileDialog::DefaultFileName}, {u"DefaultExt", &FileDialog::DefaultExt},
        {u"DialogTitle", &FileDialog::DialogTitle},     {u"Filter", &FileDialog::Filter},
        {u"Filter1Text", &FileDialog::Filter1Text},     {u"Filter2Text", &FileDialog::Filter2Text},
        {u"Filter3Text", &FileDialog::Filter3Text},     {u"Filter4Text", &FileDialog::Filter4Text},
        {u"Filter5Text", &FileDialog::Filter5Text},     {u"Filter1Suffix", &FileDialog::Filter1Suffix},
        {u"Filter2Suffix", &FileDialog::Filter2Suffix}, {u"Filter3Suffix", &FileDialog::Filter3Suffix},
        {u"Filter4Suffix", &FileDialog::Filter4Suffix}, {u"Filter5Suffix", &FileDialog::Filter5Suffix},
    };
    return settings;
}

}  // namespace

vb::Value FileDialogObject::call(std::u16string_view member, std::span<vb::ArgRef> args) {
    if (const auto setting = textSettings().find(member); setting != textSettings().end()) {
        vb::expectArgumentCount(args, 1);
        (dialog_.*(setting->second))(vb::argument<Text>(args, 0));
        return {};
    }
    if (member == u"hWnd" || member == u"Flags") {
        vb::expectArgumentCount(args, 1);
        const std::int32_t value = vb::argument<std::int32_t>(args, 0);
        // The outer test lets only two names in, so whatever is not hWnd must be Flags; a third
        // name would need its own branch.
        member == u"hWnd" ? dialog_.hWnd(value) : dialog_.Flags(value);
        return {};
    }
    if (member == u"MultiSelect" || member == u"MultiSelectOCXCompatible") {
        vb::expectArgumentCount(args, 1);
        const bool value = vb::argument<bool>(args, 0);
        member == u"MultiSelect" ? dialog_.MultiSelect(value) : dialog_.MultiSelectOCXCompatible(value);
        return {};
    }
    // The count is checked before the name, so this also applies to names that turn out to be
    // unknown.
    vb::expectArgumentCount(args, 0);
    if (member == u"ShowOpen") return dialog_.ShowOpen();
    if (member == u"ShowSave") return dialog_.ShowSave();
    if (member == u"ShowFolder") return dialog_.ShowFolder();
    if (member == u"FileName") return dialog_.FileName();
    if (member == u"GetNextFile") return dialog_.GetNextFile();
    // The cast fixes the result as a 32-bit integer, whatever integer type FileCount returns.
    if (member == u"FileCount") return static_cast<std::int32_t>(dialog_.FileCount());
    vb::raise(vb::err::NichtUnterstützt);
}
