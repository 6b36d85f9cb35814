/*
 * Feeds arbitrary bytes to the registry store's parser and checks the text it writes back. Input
 * that is refused must come with a reason; input that is accepted must serialise to text that
 * parses again and serialises to the same text. A broken rule ends in abort, which the fuzzer
 * reports as a crash.
 */
#include "tests/platform/win/fuzz/RegistryStoreFuzzTarget.h"

#include <cstdlib>
#include <string>

#include "platform/win/RegistryStore.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// One key nested depth levels deep, so deep paths are within the mutator's reach.
std::vector<uint8_t> Nested(size_t depth) {
  std::string path = "k";
  // Starts at 1 because the path already has its first key: a depth of 3 gives k\k\k.
  for (size_t i = 1; i < depth; ++i) path += "\\k";
  return Bytes("; Tresilo registry store 1\n[" + path + "]\n\"v\"=dword:1\n; end\n");
}

}  // namespace

int RegistryStoreFuzzOneInput(const uint8_t* data, size_t size) {
  // Built with its length, so zero bytes in the input are kept.
  const std::string text(reinterpret_cast<const char*>(data), size);
  RegKey root;
  std::string problem;
  if (!ParseRegistry(text, root, problem)) {
    if (problem.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const std::string written = SerializeRegistry(root);
  RegKey again;
  // Compared with the first output, not with the input, which may be laid out differently.
  if (!ParseRegistry(written, again, problem) || SerializeRegistry(again) != written) std::abort();
  return 0;
}

std::vector<std::vector<uint8_t>> RegistryStoreFuzzSeeds() {
  return {
      Bytes("; Tresilo registry store 1\n[]\n[Software]\n[Software\\Tresilo]\n[Software\\Tresilo\\Kestrune]\n"
            "\"Lang\"=sz:\"en\"\n\"Left\"=dword:120\n@=sz:\"default \\\"quoted\\\" \\\\ \\x0a\"\n"
            "\"Blob\"=hex(3):00ff0a5d\n\"Big\"=hex(11):0102030405060708\n\"List\"=hex(7):610000006200000000000000\n"
            "; end\n"),
      Bytes("; Tresilo registry store 1\n[Software\\Maker [x]\\App]\n\"Name with \\\"quotes\\\" = and ]\"=dword:1\n"
            "\"Empty\"=hex(3):\n; end\n"),
      Bytes("; Tresilo registry store 1\n; end\n"),
      Nested(512),
      Nested(40000),
  };
}
