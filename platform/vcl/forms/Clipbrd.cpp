/*
 * Collects formats in a QMimeData package and hands it to Qt's clipboard when the outermost
 * bracket closes. Setting a format runs Open, Adding, a write to the package and Close, so a
 * change made alone is published at once, while changes inside a bracket travel together. Reads go
 * to the desktop's clipboard and not to the package, so pending data shows only once it is
 * published. The platform-style functions at the end hold one bracket from OpenClipboard to
 * CloseClipboard and convert between global memory blocks and byte vectors.
 */
#include "platform/vcl/forms/Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/rtl/CodePages.h"
#include "platform/rtl/StrUtils.h"
#include "platform/win/GlobalMemory.h"

namespace {

constexpr UINT kFirstRegisteredFormat = 0xC000;

std::mutex gFormatsLock;
// Built at the first call, so a format registered while other units' statics are still being set
// up finds the map ready. Callers hold gFormatsLock as long as they use the reference.
std::map<String, UINT>& FormatNumbers() {
  static std::map<String, UINT> numbers;
  return numbers;
}

// The MIME type a format travels under on the desktop's clipboard.
QString MimeTypeOf(UINT format) {
  if (format == CF_TEXT || format == CF_UNICODETEXT) return QStringLiteral("text/plain");
  std::lock_guard lock(gFormatsLock);
  // The map is keyed by name, so finding a number takes a walk. The type carries the upper-cased
  // name and not the number, because numbers depend on the order of registration in each process.
  for (const auto& [name, number] : FormatNumbers())
    if (number == format)
      return QStringLiteral("application/x-kes-clipboard;format=") +
             QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
  return QString();
}

// Null until there is a Qt application object, which QGuiApplication::clipboard() needs; each
// caller tests for that.
QClipboard* DesktopClipboard() { return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr; }

// The vector starts out zeroed, so the bytes after the copy are the terminator: two UTF-16 units
// with a 2-byte terminator give 4 + 2 = 6 bytes.
TBytes ZeroTerminated(const void* data, size_t size, size_t terminator) {
  TBytes bytes(size + terminator, 0);
  if (size) std::memcpy(bytes.data(), data, size);
  return bytes;
}

constexpr size_t kFileListHeader = 20;

uint32_t ReadDword(const TBytes& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// The zero-ended names of a list that an empty name ends; none when it does not end.
template <class Text>
std::vector<Text> SplitNames(const Text& all) {
  std::vector<Text> names;
  for (size_t at = 0;;) {
    const size_t end = all.find(typename Text::value_type{}, at);
    // Writing 0 for the zero unit, "a0b00" yields a and b, while "a0b0" runs off the end here and
    // loses the names already found.
    if (end == Text::npos) return {};
    if (end == at) return names;
    names.push_back(all.substr(at, end - at));
    at = end + 1;
  }
}

// The local files among the URLs of the desktop's clipboard.
std::vector<String> LocalFiles(const QMimeData* data) {
  std::vector<String> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdU16String());
  return files;
}

// An odd last byte is dropped by the division. The text stops at its first zero; without one, find
// gives npos and substr keeps everything.
String TextOfUnits(const TBytes& data) {
  String text(data.size() / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * 2);
  return text.substr(0, text.find(u'\0'));
}

}  // namespace

// One name of 4 units takes 20 + (4 + 1) * 2 + 2 = 32 bytes; an empty list takes 22.
TBytes FileListBytes(const std::vector<String>& files) {
  TBytes bytes(kFileListHeader, 0);
  bytes[0] = kFileListHeader;
  bytes[16] = 1;  // wide names
  for (const String& file : files) {
    const size_t at = bytes.size();
    bytes.resize(at + (file.size() + 1) * 2, 0);
    std::memcpy(bytes.data() + at, file.data(), file.size() * 2);
  }
  bytes.resize(bytes.size() + 2, 0);
  return bytes;
}

std::vector<String> FilesOfFileList(const TBytes& bytes) {
  // Covers both ReadDword calls, the second of which reads bytes 16 to 19.
  if (bytes.size() < kFileListHeader) return {};
  const size_t start = ReadDword(bytes, 0);
  // Checked before the offset is used as an iterator step. An offset equal to the size passes and
  // leaves no names.
  if (start < kFileListHeader || start > bytes.size()) return {};
  const TBytes names(bytes.begin() + static_cast<ptrdiff_t>(start), bytes.end());
  if (ReadDword(bytes, 16) != 0) {
    String units(names.size() / 2, u'\0');
    if (!units.empty()) std::memcpy(units.data(), names.data(), units.size() * 2);
    return SplitNames(units);
  }
  std::vector<String> files;
  for (const AnsiString& name : SplitNames(AnsiString(names.begin(), names.end()))) files.push_back(AnsiToString(name));
  return files;
}

UINT RegisterClipboardFormat(const String& name) {
  if (name.empty()) return 0;
  const String key = UpperCase(name);
  std::lock_guard lock(gFormatsLock);
  auto& numbers = FormatNumbers();
  const auto found = numbers.find(key);
  if (found != numbers.end()) return found->second;
  // Entries are never removed, so the count gives the next unused number: 0xC000 for the first
  // name, 0xC001 for the second.
  const UINT number = kFirstRegisteredFormat + static_cast<UINT>(numbers.size());
  numbers[key] = number;
  return number;
}

TClipboard::~TClipboard() = default;

void TClipboard::Open() {
  if (FOpenCount++ == 0) FEmptied = false;
}

// Only the Close that brings the count back to 0 publishes; a Close without an Open does nothing.
void TClipboard::Close() {
  if (FOpenCount == 0 || --FOpenCount > 0) return;
  Publish();
}

// Publishing a package without formats is what empties the desktop's clipboard. With FEmptied set,
// formats added later in the same bracket join this package.
void TClipboard::Clear() {
  Open();
  FPending = std::make_unique<QMimeData>();
  FEmptied = true;
  Close();
}

// Call it inside a bracket and before writing to FPending. The first change since the outermost
// Open starts a new package, dropping any left unpublished; later changes keep it.
void TClipboard::Adding() {
  if (FEmptied && FPending) return;
  FPending = std::make_unique<QMimeData>();
  FEmptied = true;
}

void TClipboard::Publish() {
  QClipboard* clipboard = DesktopClipboard();
  if (!FPending || !clipboard) return;
  clipboard->setMimeData(FPending.release());  // the clipboard takes it
}

bool TClipboard::HasFormat(UINT format) const {
  const QClipboard* clipboard = DesktopClipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (format == CF_HDROP) return !LocalFiles(data).empty();
  const QString type = MimeTypeOf(format);
  return data && !type.isEmpty() && data->hasFormat(type);
}

String TClipboard::AsText() const {
  const QClipboard* clipboard = DesktopClipboard();
  if (!clipboard) return String();
  const QString text = clipboard->text();
  return String(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

void TClipboard::SetAsText(const String& text) {
  Open();
  Adding();
  FPending->setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
  Close();
}

TBytes TClipboard::GetBuffer(UINT format) const {
  if (format == CF_UNICODETEXT) {
    const String text = AsText();
    return ZeroTerminated(text.data(), text.size() * 2, 2);
  }
  if (format == CF_TEXT) {
    const AnsiString bytes = StringToAnsi(AsText());
    return ZeroTerminated(bytes.data(), bytes.size(), 1);
  }
  const QClipboard* clipboard = DesktopClipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (format == CF_HDROP) {
    const std::vector<String> files = LocalFiles(data);
    return files.empty() ? TBytes() : FileListBytes(files);
  }
  const QString type = MimeTypeOf(format);
  if (!data || type.isEmpty() || !data->hasFormat(type)) return TBytes();
  const QByteArray bytes = data->data(type);
  return TBytes(bytes.begin(), bytes.end());
}

void TClipboard::SetBuffer(UINT format, const TBytes& data) {
  if (format == CF_UNICODETEXT) return SetAsText(TextOfUnits(data));
  if (format == CF_TEXT) {
    const AnsiString bytes(data.begin(), data.end());
    return SetAsText(AnsiToString(bytes.substr(0, bytes.find('\0'))));
  }
  if (format == CF_HDROP) return SetFiles(FilesOfFileList(data));
  const QString type = MimeTypeOf(format);
  // Leaves before Open and Adding, so an unknown format does not disturb what the clipboard holds.
  if (type.isEmpty()) return;
  Open();
  Adding();
  FPending->setData(type, QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
  Close();
}

void TClipboard::SetFiles(const std::vector<String>& files) {
  QList<QUrl> urls;
  for (const String& file : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdU16String(file)));
  Open();
  Adding();
  FPending->setUrls(urls);
  Close();
}

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}

// ---- the platform's functions ----

namespace {

// Separate from TClipboard's count: brackets nest, but a second OpenClipboard is refused until
// CloseClipboard.
bool gClipboardOpen = false;
// Blocks the clipboard holds: given to SetClipboardData or handed out by GetClipboardData.
std::vector<HANDLE> gClipboardBlocks;

void FreeClipboardBlocks() {
  for (HANDLE block : gClipboardBlocks) GlobalFree(block);
  gClipboardBlocks.clear();
}

TBytes BytesOfBlock(HANDLE block) {
  const size_t size = GlobalSize(block);
  const auto* data = static_cast<const unsigned char*>(GlobalLock(block));
  TBytes bytes = data ? TBytes(data, data + size) : TBytes();
  GlobalUnlock(block);
  return bytes;
}

HANDLE BlockOfBytes(const TBytes& bytes) {
  HANDLE block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  void* data = block ? GlobalLock(block) : nullptr;
  if (!data) {
    // A block that cannot be locked has no other owner yet, so it is freed here.
    if (block) GlobalFree(block);
    return nullptr;
  }
  std::memcpy(data, bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

}  // namespace

BOOL OpenClipboard(HWND) {
  if (gClipboardOpen) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  gClipboardOpen = true;
  Clipboard()->Open();
  return TRUE;
}

BOOL CloseClipboard() {
  if (!gClipboardOpen) return FALSE;
  gClipboardOpen = false;
  // Ends the bracket begun by OpenClipboard. The blocks can be freed afterwards because
  // SetClipboardData copied their bytes into the package.
  Clipboard()->Close();
  FreeClipboardBlocks();
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!gClipboardOpen) return FALSE;
  Clipboard()->Clear();
  FreeClipboardBlocks();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  // A refused block is not recorded in gClipboardBlocks, so it stays the caller's to free.
  if (!gClipboardOpen || GlobalSize(data) == 0) return nullptr;
  Clipboard()->SetBuffer(format, BytesOfBlock(data));
  gClipboardBlocks.push_back(data);
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (!gClipboardOpen || !Clipboard()->HasFormat(format)) return nullptr;
  HANDLE block = BlockOfBytes(Clipboard()->GetBuffer(format));
  if (block) gClipboardBlocks.push_back(block);
  return block;
}

BOOL IsClipboardFormatAvailable(UINT format) { return Clipboard()->HasFormat(format) ? TRUE : FALSE; }
