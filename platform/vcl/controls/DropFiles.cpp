/*
 * Holds what was dropped in a table from handle to record, from MakeDropHandle until DragFinish
 * erases the entry. The query functions only read the record, so they can be called repeatedly and
 * in any order before DragFinish; afterwards the handle is unknown and they answer 0 or FALSE.
 */
#include "platform/vcl/controls/DropFiles.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/vcl/controls/WidgetBacking.h"
#include "platform/vcl/controls/Windowing.h"

namespace {

struct TDrop {
  std::vector<String> Files;
  POINT Point{};
  bool InClient = false;
};

std::map<HDROP, TDrop> gDrops;
uintptr_t gNextDrop = 1;

const TDrop* FindDrop(HDROP drop) {
  auto found = gDrops.find(drop);
  return found == gDrops.end() ? nullptr : &found->second;
}

}  // namespace

void DragAcceptFiles(HWND window, BOOL accept) {
  if (TBackingWidget* widget = WidgetOf(window)) widget->setAcceptDrops(accept != FALSE);
}

HDROP MakeDropHandle(HWND window, std::vector<String> files, POINT point) {
  RECT client{};
  GetClientRect(window, &client);
  // The handle is a running number, not a pointer to memory; it starts at 1, since 0 would be the
  // null handle.
  auto drop = reinterpret_cast<HDROP>(gNextDrop++);
  bool inClient = point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
  gDrops[drop] = TDrop{std::move(files), point, inClient};
  return drop;
}

UINT DragQueryFile(HDROP drop, UINT index, char16_t* file, UINT size) {
  const TDrop* record = FindDrop(drop);
  if (!record) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(record->Files.size());
  if (index >= record->Files.size()) return 0;
  const String& name = record->Files[index];
  if (!file) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  // One place is kept for the zero: a 6-character name with size 4 copies 3 characters and returns
  // 3.
  size_t count = std::min<size_t>(name.size(), size - 1);
  std::copy_n(name.begin(), count, file);
  file[count] = u'\0';
  return static_cast<UINT>(count);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  const TDrop* record = FindDrop(drop);
  if (!record || !point) return FALSE;
  *point = record->Point;
  return record->InClient ? TRUE : FALSE;
}

void DragFinish(HDROP drop) { gDrops.erase(drop); }
