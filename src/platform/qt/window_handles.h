#pragma once
// Window handles for Qt windows: the add-in passes windows around as
// 32-bit handles, the Qt side maps them back to widgets. A handle stays
// valid while its widget lives; 0 is no window.

#include <cstdint>

class QWidget;

namespace platform {

// The widget's handle, made on first request; nullptr gives 0.
std::int32_t handleForWindow(QWidget* window);
// The live widget of a handle; nullptr for 0, an unknown handle or a
// widget that was destroyed.
QWidget* windowForHandle(std::int32_t handle);

}  // namespace platform
