#pragma once
// The add-in's lifecycle: its menu entries and its tool window.

#include "addin_references.h"
#include "vbide.h"

#include <memory>
#include <string_view>

namespace mdl_VBAZettelwart {

inline constexpr std::u16string_view kDokumentProgId = u"KXVBAZettelwart.docAddIn";
inline constexpr std::u16string_view kFensterTitel = u"KX VBA-Zettelwart";
inline constexpr std::u16string_view kPositionsGuid = u"{6F1C2A4E-9B7D-4E21-A3C5-5D8E0F7B2C19}";

extern std::shared_ptr<vbide::AddIn> objAddIn;
extern std::shared_ptr<vbide::Window> objAddInWindow;

// The new button at the end of the bar, after removing earlier entries of
// the same caption; Nothing when the bar does not exist or a step fails.
std::shared_ptr<vbide::CommandBarControl> AddToCommandBar(std::u16string_view strBarName,
                                                          std::u16string_view strCaption);

void LoadAddIn();
void ShowAddIn();
void HideAddIn();
void UnloadAddIn();

}  // namespace mdl_VBAZettelwart
