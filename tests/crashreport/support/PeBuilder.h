#pragma once
// Builds small PE32 images for tests: code, exports (named, unnamed,
// forwarded) and resources, with sections at page-aligned addresses.
#include <cstdint>
#include <string>
#include <vector>

#include "crashreport/foundation/kovTools.h"

class TPeBuilder {
 public:
  static constexpr uint32_t kCodeRva = 0x1000;

  explicit TPeBuilder(uint32_t imageBase, std::string dllName = "test.dll");
  TPeBuilder& Code(TBytes code);
  TPeBuilder& OrdinalBase(uint32_t base);
  TPeBuilder& Export(std::string name, uint32_t codeOffset);
  TPeBuilder& UnnamedExport(uint32_t codeOffset);
  TPeBuilder& Forward(std::string name, std::string target);
  TPeBuilder& Resource(TResName type, TResName name, std::string data);
  TBytes Build() const;

  // Where the builder put the function table, for tests that patch it in memory.
  uint32_t FunctionTableRva() const;

 private:
  struct TExport {
    std::string name, forwarder;
    uint32_t codeOffset;
  };
  struct TResource {
    TResName type, name;
    std::string data;
  };
  uint32_t ExportRva() const;
  uint32_t ResourceRva() const;
  TBytes ExportSection() const;
  TBytes ResourceSection() const;

  uint32_t FImageBase;
  std::string FDllName;
  TBytes FCode{0xC3};
  uint32_t FOrdinalBase = 1;
  std::vector<TExport> FExports;
  std::vector<TResource> FResources;
};
