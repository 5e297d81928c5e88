#pragma once
// The FileDialog class as the add-in's server hands it out: reached by
// member name like any object created by ProgID.

#include "FileDialog.h"
#include "dispatch.h"

class FileDialogObject final : public vb::Dispatch {
public:
    void invoke(std::u16string_view member, std::span<vb::ArgRef> args) override { call(member, args); }
    vb::Value call(std::u16string_view member, std::span<vb::ArgRef> args) override;

    FileDialog& dialog() { return dialog_; }

private:
    FileDialog dialog_;
};
