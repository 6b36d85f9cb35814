#include "platform/shell/ShellContextMenu.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/ShellExecute.h"

namespace {

struct TVerb {
  const char* Name;
  const char16_t* Caption;
  const char16_t* Help;
};

constexpr TVerb kOpen{"open", u"&Open", u"Opens the item with the program the desktop chooses."};
constexpr TVerb kRename{"rename", u"Rena&me", u"Renames the item."};

constexpr HRESULT MakeCount(UINT count) { return static_cast<HRESULT>(count & 0xFFFF); }

template <class C>
void CopyText(const std::basic_string<C>& text, C* target, UINT capacity) {
  if (capacity == 0) return;
  const size_t count = std::min<size_t>(text.size(), capacity - 1);
  std::copy_n(text.begin(), count, target);
  target[count] = C{};
}

class TItemContextMenu : public IContextMenu2 {
 public:
  explicit TItemContextMenu(std::vector<String> paths) : FPaths(std::move(paths)) {}

  HRESULT QueryContextMenu(HMENU menu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                           UINT flags) override {
    if (!IsMenu(menu)) return E_INVALIDARG;
    FVerbs.clear();
    FVerbs.push_back(&kOpen);
    if ((flags & CMF_CANRENAME) && !(flags & CMF_DEFAULTONLY) && FPaths.size() == 1)
      FVerbs.push_back(&kRename);
    UINT used = 0;
    for (const TVerb* verb : FVerbs) {
      if (idCmdFirst + used > idCmdLast) break;
      UINT itemFlags = MF_STRING | MF_BYPOSITION | (verb == &kOpen ? MF_DEFAULT : 0);
      InsertMenu(menu, indexMenu + used, itemFlags, idCmdFirst + used, verb->Caption);
      ++used;
    }
    FVerbs.resize(used);
    return MakeCount(used);
  }

  HRESULT InvokeCommand(const CMINVOKECOMMANDINFO* info) override {
    if (!info) return E_INVALIDARG;  // a null verb is the command offset 0
    const TVerb* verb = IS_INTRESOURCE(info->lpVerb) ? VerbAt(reinterpret_cast<UINT_PTR>(info->lpVerb))
                                                     : VerbNamed(info->lpVerb);
    if (!verb) return E_INVALIDARG;
    if (verb == &kRename) return E_NOTIMPL;
    for (const String& path : FPaths)
      if (ShellExecute(info->hwnd, u"open", path, String(), ExtractFileDir(path), info->nShow) <= 32)
        return E_FAIL;
    return S_OK;
  }

  HRESULT GetCommandString(UINT_PTR idCmd, UINT type, UINT*, char* name, UINT cchMax) override {
    const TVerb* verb = VerbAt(idCmd);
    if (type == GCS_VALIDATEA || type == GCS_VALIDATEW) return verb ? S_OK : S_FALSE;
    if (!verb || !name) return E_INVALIDARG;
    switch (type) {
      case GCS_VERBA: CopyText(std::string(verb->Name), name, cchMax); return S_OK;
      case GCS_HELPTEXTA: CopyText(StringToUtf8(verb->Help), name, cchMax); return S_OK;
      case GCS_VERBW: CopyText(Utf8ToString(verb->Name), reinterpret_cast<char16_t*>(name), cchMax); return S_OK;
      case GCS_HELPTEXTW: CopyText(String(verb->Help), reinterpret_cast<char16_t*>(name), cchMax); return S_OK;
      default: return E_INVALIDARG;
    }
  }

  HRESULT HandleMenuMsg(UINT message, WPARAM, LPARAM) override {
    switch (message) {
      case WM_INITMENUPOPUP: case WM_DRAWITEM: case WM_MEASUREITEM: case WM_MENUCHAR: return S_OK;
      default: return E_INVALIDARG;
    }
  }

 private:
  const TVerb* VerbAt(UINT_PTR offset) const { return offset < FVerbs.size() ? FVerbs[offset] : nullptr; }

  static const TVerb* VerbNamed(const char* name) {
    for (const TVerb* verb : {&kOpen, &kRename})
      if (SameText(Utf8ToString(name), Utf8ToString(verb->Name))) return verb;
    return nullptr;
  }

  std::vector<String> FPaths;
  std::vector<const TVerb*> FVerbs;  // by command offset, as the last QueryContextMenu placed them
};

}  // namespace

std::shared_ptr<IContextMenu2> MakeItemContextMenu(std::vector<String> paths) {
  return std::make_shared<TItemContextMenu>(std::move(paths));
}
