// The "modules" plug-in: every loaded module with its address and folder.
#include <algorithm>
#include <fstream>

#include "crashreport/core/kovExceptCore.h"
#include "crashreport/core/kovPlugins.h"
#include "crashreport/core/kovReportSections.h"
#include "crashreport/foundation/kovStrings.h"
#include "crashreport/foundation/kovTools.h"

namespace {

// Only PE images carry a version resource; others are not read whole for nothing.
bool HasVersionResource(const String& path) {
  std::ifstream file(WideStrToUtf8(path), std::ios::binary);
  char magic[2] = {};
  // A file that is missing or shorter than two bytes fails the read and counts as having no
  // version.
  return file.read(magic, 2) && magic[0] == 'M' && magic[1] == 'Z';
}

}  // namespace

String ListModulesText() {
  TModuleList modules = ListLoadedModules();
  // Sorting has to come before the loop below, since versions is filled in the same order and
  // later read by the same index.
  std::sort(modules.begin(), modules.end(), [](const TModule& a, const TModule& b) { return a.handle < b.handle; });
  std::vector<String> versions;
  size_t nameWidth = 0, versionWidth = 0;
  for (const TModule& module : modules) {
    versions.push_back(HasVersionResource(module.path) ? ReadFileVersionText(module.path) : String());
    nameWidth = std::max(nameWidth, module.fileName.size());
    versionWidth = std::max(versionWidth, versions.back().size());
  }
  String text;
  for (size_t i = 0; i < modules.size(); ++i) {
    const TModule& module = modules[i];
    // The file name is taken as the tail of the path; what stands before it, separator included,
    // is the folder.
    const String folder = module.path.substr(0, module.path.size() - module.fileName.size());
    // Each column is filled to its widest entry plus one space: with a width of 10, a name of 6
    // characters is followed by 5 spaces. When no module has a version, that column shrinks to a
    // single space.
    text += (i ? u"\r\n" : u"") + FormatReportAddr(module.handle) + u" " + module.fileName +
            String(nameWidth + 1 - module.fileName.size(), u' ') + versions[i] +
            String(versionWidth + 1 - versions[i].size(), u' ') + folder;
  }
  return text;
}
