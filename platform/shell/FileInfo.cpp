/*
 * Answers questions about one path: both SHGetFileInfo overloads end in Describe, which fills the
 * parts the flags ask for. An icon goes from a name through the desktop theme, or a drawn
 * fallback, to a bitmap in one of two process-wide image lists, where the same name later gives
 * the same index. The lists and their name maps are shared state under gImagesLock; Images does
 * not lock by itself, so its callers must hold the lock.
 */
#include "platform/shell/FileInfo.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <map>
#include <memory>
#include <mutex>

#include "platform/gdi/Gdi.h"
#include "platform/rtl/Unicode.h"
#include "platform/shell/FileSystem.h"
#include "platform/shell/ShellFolders.h"
#include "platform/shell/ShellInternal.h"
#include "platform/shell/ShellTexts.h"
#include "platform/vcl/graphics/GraphicsImageList.h"
#include "platform/vcl/graphics/GraphicsPictures.h"

namespace {

// Built-in pictures for when the icon theme has none.
QImage BuiltInIcon(const std::string& name, int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setPen(QColor(90, 90, 90));
  // Shapes are laid out on a 16 by 16 grid and scaled: at size 32 the unit is 2, so the folder
  // body at 1, 4 with size 14 by 10 lands at 2, 8 with size 28 by 20.
  const qreal unit = size / 16.0;
  // A prefix test, so "folder" and "folder-open" share one drawing.
  if (name.rfind("folder", 0) == 0) {
    painter.setBrush(QColor(240, 200, 80));
    painter.drawRect(QRectF(1 * unit, 3 * unit, 5 * unit, 2 * unit));
    painter.drawRect(QRectF(1 * unit, 4 * unit, 14 * unit, 10 * unit));
  } else if (name == "computer" || name == "user-home") {
    painter.setBrush(QColor(120, 160, 220));
    painter.drawRect(QRectF(1 * unit, 2 * unit, 14 * unit, 9 * unit));
    painter.drawRect(QRectF(5 * unit, 12 * unit, 6 * unit, 2 * unit));
  } else {
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(3 * unit, 1 * unit, 10 * unit, 14 * unit));
    painter.drawLine(QPointF(5 * unit, 5 * unit), QPointF(11 * unit, 5 * unit));
    painter.drawLine(QPointF(5 * unit, 8 * unit), QPointF(11 * unit, 8 * unit));
  }
  return image;
}

QImage IconImage(const std::string& name, int size) {
  // Qt pixmaps need a running QGuiApplication; without one only the drawn pictures can be used.
  if (QGuiApplication::instance()) {
    const QIcon themed = QIcon::fromTheme(QString::fromStdString(name));
    const QImage image = themed.pixmap(size, size).toImage();
    // A theme may hand back a smaller picture than asked for, so it is scaled to the exact cell
    // size of the image list. The format is fixed at four bytes per pixel because ToBitmap copies
    // raw rows.
    if (!image.isNull()) return image.convertToFormat(QImage::Format_ARGB32).scaled(size, size);
  }
  return BuiltInIcon(name, size);
}

std::unique_ptr<TBitmap> ToBitmap(const QImage& image) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetAlphaFormat(afDefined);
  bitmap->SetSize(image.width(), image.height());
  // Copied row by row, since the two sides may differ in row order or padding.
  for (int row = 0; row < image.height(); ++row)
    std::memcpy(bitmap->ScanLine(row), image.constScanLine(row), static_cast<size_t>(image.width()) * 4);
  return bitmap;
}

// One system image list with the icons added so far, by icon name.
class TSystemImages {
 public:
  explicit TSystemImages(int size) : FList(std::make_unique<TImageList>(nullptr)) { FList->SetSize(size, size); }
  TCustomImageList* List() const { return FList.get(); }
  // The first request for a name renders it and appends it to the list; later ones are answered
  // from the map. Nothing here removes an entry, so an index already handed out keeps its meaning.
  int IndexOf(const std::string& name) {
    const auto found = FIndexes.find(name);
    if (found != FIndexes.end()) return found->second;
    auto bitmap = ToBitmap(IconImage(name, FList->Width()));
    const int index = FList->Add(bitmap.get(), nullptr);
    FIndexes[name] = index;
    return index;
  }

 private:
  std::unique_ptr<TImageList> FList;
  std::map<std::string, int> FIndexes;
};

std::mutex gImagesLock;
TSystemImages& Images(bool large) {
  // Both lists are created on the first call, whichever size it asks for.
  static TSystemImages small(16);
  static TSystemImages big(32);
  return large ? big : small;
}

// A copy of a list's icon for the caller to destroy.
HICON CopyOfIcon(TCustomImageList& list, int index) {
  TIcon icon;
  ICONINFO info;
  if (!list.GetIcon(index, &icon) || !GetIconInfo(icon.Handle(), &info)) return nullptr;
  HICON copy = CreateIconIndirect(&info);
  // GetIconInfo leaves both bitmaps to its caller and CreateIconIndirect makes its own copies, so
  // they are released here or each call would leak two bitmaps.
  DeleteObject(AsObject(info.hbmColor));
  DeleteObject(AsObject(info.hbmMask));
  return copy;
}

// The root and the home folder are tested before isFolder, so they keep their own icons even with
// SHGFI_OPENICON.
std::string IconNameOf(const std::string& path, bool isFolder, UINT flags) {
  if (path == "/") return "computer";
  if (path == HomeDirectory()) return "user-home";
  if (isFolder && (flags & SHGFI_OPENICON)) return "folder-open";
  return FileIconName(path, isFolder);
}

// What an item is, as the queries need it.
struct TSubject {
  std::string path;
  bool isFolder = false;
  bool exists = false;
};

DWORD_PTR Describe(const TSubject& subject, SHFILEINFO* info, UINT flags) {
  if (!subject.exists) return 0;
  SHFILEINFO ignored;
  SHFILEINFO& out = info ? *info : ignored;
  if (flags & SHGFI_DISPLAYNAME) {
    // "/a/b.txt" gives "b.txt". Without a slash, npos + 1 wraps to 0 and the whole path is the
    // name.
    const auto slash = subject.path.rfind('/');
    out.szDisplayName =
        subject.path == "/" ? ShellWord(TShellWord::Computer) : FileNameToString(subject.path.substr(slash + 1));
  }
  if (flags & SHGFI_TYPENAME) out.szTypeName = FileTypeName(subject.path, subject.isFolder);
  if (flags & SHGFI_ATTRIBUTES) {
    out.dwAttributes = SFGAO_FILESYSTEM | (subject.isFolder ? SFGAO_FOLDER : 0);
  }
  // Queries for names or attributes alone end here, without taking the lock or loading an icon.
  if (!(flags & (SHGFI_SYSICONINDEX | SHGFI_ICON))) return 1;
  // SHGFI_LARGEICON is 0 and cannot be tested, so large means that the small flag is absent.
  const bool large = !(flags & SHGFI_SMALLICON);
  std::lock_guard lock(gImagesLock);
  out.iIcon = Images(large).IndexOf(IconNameOf(subject.path, subject.isFolder, flags));
  if (flags & SHGFI_ICON) out.hIcon = CopyOfIcon(*Images(large).List(), out.iIcon);
  // With SHGFI_SYSICONINDEX the list is the answer even if copying the icon failed; otherwise
  // success depends on the copy.
  if (!(flags & SHGFI_SYSICONINDEX)) return out.hIcon ? 1 : 0;
  return reinterpret_cast<DWORD_PTR>(Images(large).List());
}

}  // namespace

DWORD_PTR SHGetFileInfo(const String& path, DWORD fileAttributes, SHFILEINFO* info, UINT flags) {
  TSubject subject;
  subject.path = StringToFileName(path);
  if (flags & SHGFI_USEFILEATTRIBUTES) {
    subject.isFolder = fileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    // The caller's word replaces the disk check: any path that is not empty counts as existing.
    subject.exists = !path.empty();
  } else {
    uint8_t itemFlags = 0;
    subject.exists = ItemFlagsOf(subject.path, itemFlags);
    subject.isFolder = itemFlags & ITEM_FOLDER;
  }
  return Describe(subject, info, flags);
}

DWORD_PTR SHGetFileInfo(LPCITEMIDLIST list, DWORD fileAttributes, SHFILEINFO* info, UINT flags) {
  String path;
  if (!SHGetPathFromIDList(list, path)) return 0;
  return SHGetFileInfo(path, fileAttributes, info, flags & ~SHGFI_PIDL);
}

TCustomImageList* SystemImageList(bool large) {
  // The first call may construct the lists, so even this plain read takes the lock.
  std::lock_guard lock(gImagesLock);
  return Images(large).List();
}
