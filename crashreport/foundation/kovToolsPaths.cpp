// Short (8.3) and long forms of paths, component by component.
#include <mutex>

#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovTools.h"
#include "crashreport/foundation/kovTypes.h"

namespace {

std::mutex gFinderLock;
TFindFileName gFinder;

std::optional<TFoundName> FindName(const String& path) {
  TFindFileName finder;
  {
    // The hook is copied under the lock and called outside it, so a finder may itself call
    // SetFindFileNameHook, and replacing the hook cannot destroy one still running.
    std::lock_guard lock(gFinderLock);
    finder = gFinder;
  }
  return finder ? finder(path) : std::nullopt;
}

bool HasWildcard(const String& component) { return component.find_first_of(u"*?") != String::npos; }

String StripTrailingSlash(String path) {
  if (!path.empty() && path.back() == u'\\') path.pop_back();
  return path;
}

String ConvertPath(const String& original, const String& root, bool toShort) {
  String path = StripTrailingSlash(original);
  String result;
  for (;;) {
    const size_t slash = path.rfind(u'\\');
    const size_t position = slash == String::npos ? 0 : slash + 1;  // 1-based
    if (root.empty() || position < root.size()) {
      result = path + u"\\" + result;
      break;
    }
    String component = path.substr(slash + 1);
    // A wildcard would turn the lookup into a search, so such components stay as they are. Towards
    // long names, only a component with a tilde is looked up.
    const bool lookUp = !HasWildcard(component) && (toShort || component.find(u'~') != String::npos);
    if (lookUp) {
      // The finder gets the path in its original spelling up to this component, as converted names
      // go only into result.
      if (const auto found = FindName(path))
        component = toShort && !found->shortName.empty() ? found->shortName : found->longName;
    }
    result = component + u"\\" + result;
    path.resize(slash);
  }
  return StripTrailingSlash(result);
}

String PathRootA(const String& path) {
  if (path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\') {
    const size_t server = path.find(u'\\', 2);
    if (server == String::npos) return String();
    const size_t share = path.find(u'\\', server + 1);
    return share == String::npos ? path : path.substr(0, share + 1);
  }
  if (path.size() >= 2 && path[1] == u':') return path.substr(0, 3);
  return String();
}

String ConvertAnsiStyle(const String& path, bool toShort) {
  return ConvertPath(path, PathRootA(StripTrailingSlash(path)), toShort);
}

String ConvertWide(const String& path, bool toShort) {
  if (IsWin9xFamily()) return Ansi1252ToWide(WideToAnsi1252(ConvertAnsiStyle(path, toShort)));
  return ConvertPath(path, DriveRootW(StripTrailingSlash(path)), toShort);
}

}  // namespace

void SetFindFileNameHook(TFindFileName finder) {
  std::lock_guard lock(gFinderLock);
  gFinder = std::move(finder);
}

String ShortPathOfW(const String& path) { return ConvertWide(path, true); }
String LongPathOfW(const String& path) { return ConvertWide(path, false); }
AnsiString ShortPathOfA(const AnsiString& path) { return WideToAnsi1252(ConvertAnsiStyle(Ansi1252ToWide(path), true)); }
AnsiString LongPathOfA(const AnsiString& path) { return WideToAnsi1252(ConvertAnsiStyle(Ansi1252ToWide(path), false)); }
