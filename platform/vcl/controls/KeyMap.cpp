/*
 * Translates key codes between Qt and the virtual keys in both directions: letters, digits and F1
 * to F12 by arithmetic, the others through one table searched from its start.
 */
#include <array>
#include <utility>

#include "platform/vcl/controls/VirtualKeys.h"
#include "platform/vcl/controls/WidgetBacking.h"

namespace {

// Keys whose codes do not follow from letters, digits or function keys.
constexpr std::array<std::pair<int, WORD>, 24> kNamedKeys{{
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},    {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},  {Qt::Key_Alt, VK_MENU},        {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},   {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},     {Qt::Key_PageDown, VK_NEXT},   {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},        {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},      {Qt::Key_Down, VK_DOWN},       {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},    {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL},
}};

}  // namespace

WORD VirtualKeyFromQt(int qtKey) {
  // Qt numbers these keys by their ASCII capitals and digits, as the virtual keys do, so the code
  // passes unchanged: Key_A and 'A' are both 65.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return static_cast<WORD>(qtKey);
  // Both sets number the function keys in sequence, so F3 becomes VK_F1 + 2.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return static_cast<WORD>(VK_F1 + (qtKey - Qt::Key_F1));
  for (const auto& [qt, virtualKey] : kNamedKeys)
    if (qt == qtKey) return virtualKey;
  return 0;
}

int QtKeyFromVirtualKey(WORD virtualKey) {
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9')) return virtualKey;
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) return Qt::Key_F1 + (virtualKey - VK_F1);
  // The first match wins, so the table's order matters: VK_TAB gives Key_Tab and VK_RETURN gives
  // Key_Return because these stand before Key_Backtab and Key_Enter.
  for (const auto& [qt, key] : kNamedKeys)
    if (key == virtualKey) return qt;
  return Qt::Key_unknown;
}
