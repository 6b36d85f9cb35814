/*
 * Builds the menu object for a set of item paths. QueryContextMenu filters a fixed table of verbs
 * into FVerbs, and a verb's place in that vector is the command offset which InvokeCommand and
 * GetCommandString later resolve, so offsets mean nothing until a menu has been filled. A verb
 * given as text is looked up in the whole table instead and needs no earlier query. The chosen
 * verb then goes to ShellExecute, DeleteItems or PasteFiles, and a failure of the last two is
 * shown to the owner unless the caller asked for quiet.
 */
#include "platform/shell/ShellContextMenu.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/rtl/Fire.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/StrUtils.h"
#include "platform/rtl/Unicode.h"
#include "platform/rtl/Conversions.h"
#include "platform/shell/ShellContextMenuFiles.h"
#include "platform/shell/ShellExecute.h"
#include "platform/shell/ShellTexts.h"
#include "platform/vcl/forms/Clipbrd.h"
#include "platform/vcl/dialogs/Dialogs.h"

namespace {

struct TVerb {
  const char* Name;
  TShellWord Caption;
  const char16_t* Help;
};

constexpr TVerb kOpen{"open", TShellWord::OpenVerb, u"Opens the item with the program the desktop chooses."};
constexpr TVerb kPaste{"paste", TShellWord::PasteVerb, u"Copies the files on the clipboard into this folder."};
constexpr TVerb kDelete{"delete", TShellWord::DeleteVerb, u"Deletes the items; a folder with its contents."};
constexpr TVerb kRename{"rename", TShellWord::RenameVerb, u"Renames the item."};
// Menu order, and so offset order. Verbs are told apart by address (verb == &kOpen), so this table
// must point at the constants above and not at copies. For one folder with CMF_CANRENAME the
// offsets are 0 open, 1 paste, 2 delete, 3 rename; for one file without it, delete moves up to 1.
constexpr const TVerb* kAllVerbs[] = {&kOpen, &kPaste, &kDelete, &kRename};

// The mask keeps the severity bit clear, so a count reads as a success code: three verbs answer 3.
constexpr HRESULT MakeCount(UINT count) { return static_cast<HRESULT>(count & 0xFFFF); }

template <class C>
void CopyText(const std::basic_string<C>& text, C* target, UINT capacity) {
  // Capacity counts the terminator, and zero must leave here, as capacity - 1 would wrap round to
  // a huge length. With capacity 4, "paste" becomes "pas" and the terminator.
  if (capacity == 0) return;
  const size_t count = std::min<size_t>(text.size(), capacity - 1);
  std::copy_n(text.begin(), count, target);
  target[count] = C{};
}

class TItemContextMenu : public IContextMenu2 {
 public:
  explicit TItemContextMenu(std::vector<String> paths) : FPaths(std::move(paths)) {}

  HRESULT QueryContextMenu(HMENU menu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast, UINT flags) override {
    if (!IsMenu(menu)) return E_INVALIDARG;
    FVerbs.clear();
    for (const TVerb* verb : kAllVerbs)
      if (Offers(*verb, flags)) FVerbs.push_back(verb);
    UINT used = 0;
    for (const TVerb* verb : FVerbs) {
      // A short id range cuts the menu off: 100 to 101 has room for two verbs.
      if (idCmdFirst + used > idCmdLast) break;
      UINT itemFlags = MF_STRING | MF_BYPOSITION | (verb == &kOpen ? MF_DEFAULT : 0);
      // A greyed paste still takes its id, so the offsets after it do not depend on the clipboard.
      if (verb == &kPaste && !IsClipboardFormatAvailable(CF_HDROP)) itemFlags |= MF_GRAYED;
      InsertMenu(menu, indexMenu + used, itemFlags, idCmdFirst + used, ShellWord(verb->Caption));
      ++used;
    }
    // Verbs that got no id are dropped, so their offsets resolve to nothing in VerbAt.
    FVerbs.resize(used);
    return MakeCount(used);
  }

  HRESULT InvokeCommand(const CMINVOKECOMMANDINFO* info) override {
    if (!info) return E_INVALIDARG;  // a null verb is the command offset 0
    const TVerb* verb =
        IS_INTRESOURCE(info->lpVerb) ? VerbAt(reinterpret_cast<UINT_PTR>(info->lpVerb)) : VerbNamed(info->lpVerb);
    // Checked again, because a verb given as text never passed Offers, and a folder may have gone
    // since the menu was filled. Paste relies on this check when it reads FPaths[0].
    if (!verb || !AppliesTo(*verb)) return E_INVALIDARG;
    if (verb == &kRename) return E_NOTIMPL;
    const bool quiet = info->fMask & CMIC_MASK_FLAG_NO_UI;
    if (verb == &kDelete) return Delete(info->hwnd, quiet);
    if (verb == &kPaste) return Paste(info->hwnd, quiet);
    // Stops at the first item that does not open; those before it have already been handed to the
    // desktop.
    for (const String& path : FPaths)
      if (ShellExecute(info->hwnd, u"open", path, String(), ExtractFileDir(path), info->nShow) <= 32) return E_FAIL;
    return S_OK;
  }

  HRESULT GetCommandString(UINT_PTR idCmd, UINT type, UINT*, char* name, UINT cchMax) override {
    const TVerb* verb = VerbAt(idCmd);
    // Validation comes before the buffer check, as it needs no buffer.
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
      case WM_INITMENUPOPUP:
      case WM_DRAWITEM:
      case WM_MEASUREITEM:
      case WM_MENUCHAR: return S_OK;
      default: return E_INVALIDARG;
    }
  }

 private:
  const TVerb* VerbAt(UINT_PTR offset) const { return offset < FVerbs.size() ? FVerbs[offset] : nullptr; }

  // Searches the whole table without regard to case, so "DELETE" finds its verb even when the last
  // menu did not offer it; AppliesTo then decides.
  static const TVerb* VerbNamed(const char* name) {
    for (const TVerb* verb : kAllVerbs)
      if (SameText(Utf8ToString(name), Utf8ToString(verb->Name))) return verb;
    return nullptr;
  }

  // Whether a verb can act on these items: rename of one item; paste into a single
  // folder and delete of items of a folder, where the computer's root is neither.
  bool AppliesTo(const TVerb& verb) const {
    // One root path among the items is enough to rule out delete for all of them.
    const bool ofFolders = std::none_of(FPaths.begin(), FPaths.end(), [](const String& path) { return path == u"/"; });
    if (&verb == &kPaste) return ofFolders && FPaths.size() == 1 && DirectoryExists(FPaths[0]);
    if (&verb == &kDelete) return ofFolders;
    if (&verb == &kRename) return FPaths.size() == 1;
    return true;
  }

  // Adds the caller's flags to AppliesTo. They shape the menu only: InvokeCommand does not look at
  // them.
  bool Offers(const TVerb& verb, UINT flags) const {
    if (&verb != &kOpen && (flags & CMF_DEFAULTONLY)) return false;
    if (&verb == &kRename && !(flags & CMF_CANRENAME)) return false;
    return AppliesTo(verb);
  }

  // The boxes' loops serve the owner's messages, whose handlers may free it: its caller, who
  // holds this menu, learns of that itself (ServeFor, Serve), as the owner is known here by its handle only.
  HRESULT Delete(HWND owner, bool quiet) const {
    // An empty optional differs from IDYES, so a box that gave no answer deletes nothing.
    if (!quiet && DeleteAnswer(owner) != IDYES) return HRESULT_FROM_WIN32(ERROR_CANCELLED);
    return Report(owner, quiet, DeleteItems(FPaths));
  }

  std::optional<int> DeleteAnswer(HWND owner) const {
    const String question = DeleteQuestion();
    return ServeFor(
        [&] { return MessageBox(owner, question, ShellWord(TShellWord::DeleteCaption), MB_YESNO | MB_ICONWARNING); });
  }

  HRESULT Paste(HWND owner, bool quiet) const {
    // Read when the command runs, not when the menu was filled; PasteFiles answers an empty list
    // with an error.
    const std::vector<String> files = FilesOfFileList(Clipboard()->GetBuffer(CF_HDROP));
    return Report(owner, quiet, PasteFiles(files, FPaths[0]));
  }

  String DeleteQuestion() const {
    const bool many = FPaths.size() > 1;
    String question = ShellWord(many ? TShellWord::DeleteManyQuestion : TShellWord::DeleteOneQuestion);
    const String filled = many ? IntToStr(static_cast<int>(FPaths.size())) : ExtractFileName(FPaths[0]);
    // The placeholder is two characters long and must occur in the text, since replace throws when
    // find returns npos. Three items put "3" in place of %d; a single one puts its last name in
    // place of %s.
    return question.replace(question.find(many ? u"%d" : u"%s"), 2, filled);
  }

  static HRESULT Report(HWND owner, bool quiet, const TFileWorkResult& result) {
    // No caption of its own: the box says "Error" in the desktop's language, as its buttons speak it.
    if (FAILED(result.Code) && !quiet)
      Serve([&] { MessageBox(owner, result.Message, String(), MB_OK | MB_ICONERROR); });
    return result.Code;
  }

  std::vector<String> FPaths;
  std::vector<const TVerb*> FVerbs;  // by command offset, as the last QueryContextMenu placed them
};

}  // namespace

std::shared_ptr<IContextMenu2> MakeItemContextMenu(std::vector<String> paths) {
  return std::make_shared<TItemContextMenu>(std::move(paths));
}
