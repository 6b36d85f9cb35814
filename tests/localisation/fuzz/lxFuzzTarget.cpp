/*
 * Feeds one block of bytes to a chosen reader of stored translations and then works with what was
 * read, so that damage shows in later calls too. The first byte is split into a reader number and,
 * for translation data, mode flags; the remaining bytes become the reader's stream. Exceptions of
 * the library's own type end an input quietly. The seeds are built with the same first-byte
 * layout, two of them by running the writers on a small window. No state is kept between inputs.
 */
#include "tests/localisation/fuzz/lxFuzzTarget.h"

#include "localisation/MemIni.h"
#include "localisation/lxComp.h"
#include "localisation/lxLXB.h"
#include "platform/rtl/Streams.h"

namespace {

enum TReaderChoice : uint8_t { rcTranslationData, rcValuesEx, rcIni, rcLxb, rcTextFile, rcCount };

// Writes the low byte of each unit first, whatever the host's byte order: U+00ED becomes ED 00.
std::vector<uint8_t> Utf16(const std::u16string& text) {
  std::vector<uint8_t> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

std::vector<uint8_t> Seed(uint8_t choice, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> seed{choice};
  seed.insert(seed.end(), body.begin(), body.end());
  return seed;
}

// Reads the data in the mode the flags give, then uses every list as the program would.
void ReadTranslationData(uint8_t flags, TBytes bytes) {
  TlxLang lang(nullptr);
  // Flags of 49 (0x31) give 1 + 49 % 3 = 2 languages and set both options below.
  lang.SetNumOfLanguages(1 + flags % 3);
  lang.SetStoreAsUTF8(flags & 0x10);
  lang.SetIsInheritedOwner(flags & 0x20);
  TMemoryStream input(std::move(bytes));
  // If this read throws, the rest of the round trip is skipped and LxFuzzOneInput catches the
  // exception.
  lang.ReadTranslationData(input);
  lang.UpdateStrCollections();
  lang.GetTextOrDefault(u"IDS_1");
  lang.SetNumOfLanguages(1 + (flags >> 6) % 3);
  TMemoryStream output;
  lang.WriteTranslationData(output);
  // Writing leaves the position at the end; without the rewind the second read would start behind
  // the data just written.
  output.SetPosition(0);
  lang.ReadTranslationData(output);
}

void ReadValuesEx(TBytes bytes) {
  TlxLang lang(nullptr);
  TlxExtendedItem* item = lang.ExtendedTranslations()->Add();
  TMemoryStream input(std::move(bytes));
  item->ReadValuesEx(input);
  TMemoryStream output;
  item->WriteValuesEx(output);
}

void ReadIni(TBytes bytes) {
  TlxMemIniFile ini(u"");
  TMemoryStream input(std::move(bytes));
  ini.LoadFromStream(input);
  TStringList sections;
  ini.ReadSections(sections);
  for (int i = 0; i < sections.Count(); ++i) {
    TStringList keys;
    ini.ReadSection(sections.Strings(i), keys);
    // The number is thrown away; the call is there to run the conversion on fuzzed text, for which
    // the seed holds x=0x1F.
    for (int k = 0; k < keys.Count(); ++k) ini.ReadInteger(sections.Strings(i), keys.Strings(k), 0);
  }
  TStringList text;
  ini.GetStrings(text);
}

// The window class the fuzzed files are read for.
const String kWindowClass = u"TComponent";

// A binary file read whole, then the window's part of it into a translation component.
void ReadLxb(TBytes bytes) {
  TMemoryStream input(std::move(bytes));
  TLXBFileManager manager;
  try {
    manager.ReadAll(input);
  } catch (const Exception&) {
    // The window's part is read below all the same.
  }
  TComponent window(nullptr);
  // The window owns the component and frees it when it goes out of scope, also when a call below
  // throws.
  auto* lang = new TlxLang(&window);
  manager.LoadFromStream(lang, kWindowClass, input);
  lang->GetTextOrDefault(u"IDS_1");
}

// A text file loaded, merged and written back by a window's translation component.
void ReadTextFile(TBytes bytes) {
  TComponent window(nullptr);
  auto* lang = new TlxLang(&window);
  TMemoryStream input(std::move(bytes));
  // Load and merge are given the same stream object, so the merge meets names that the load may
  // already have brought in.
  lang->LoadAllFromStream(&input, true, false);
  lang->MergeAllFromStream(&input);
  lang->GetTextOrDefault(u"IDS_1");
  TMemoryStream output;
  lang->SaveAllToStream(output, u"~!@#");
}

// A window's translations as the binary and the text file hold them.
std::vector<uint8_t> WindowFile(bool binary) {
  // A plain TComponent, so its class name is the one ReadLxb asks for through kWindowClass.
  TComponent window(nullptr);
  auto* lang = new TlxLang(&window);
  lang->SetNumOfLanguages(2);
  // The literal is split because a hex escape takes in all hex digits that follow: "\x01Ano" would
  // be read as \x01A and "no". The same holds before B, D and E in the other seeds.
  lang->Strings()->Add(
      u"IDS_1\x01Yes\x01"
      u"Ano\x01");
  lang->Captions()->Add(u"TComponent\x01Main\x01Hlavn\u00ED\x01");
  TlxExtendedItem* item = lang->ExtendedTranslations()->Add();
  item->SetIdentifier(u"lang.Name");
  item->SetValues(
      u"A\x01"
      u"B\x01");
  TMemoryStream file;
  if (binary) {
    TLXBFileManager manager;
    manager.Add(lang);
    manager.SaveToStream(file);
  } else {
    lang->SaveAllToStream(file, u"~!@#");
  }
  return {file.Bytes().begin(), file.Bytes().end()};
}

}  // namespace

// The remainder of the first byte by rcCount picks the reader and the quotient gives the flags:
// 245 is 245 % 5 = 0, translation data, with flags 245 / 5 = 49. An empty input has no first byte
// and is ignored.
int LxFuzzOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  TBytes bytes(data + 1, data + size);
  try {
    switch (data[0] % rcCount) {
      case rcTranslationData: ReadTranslationData(data[0] / rcCount, std::move(bytes)); break;
      case rcValuesEx: ReadValuesEx(std::move(bytes)); break;
      case rcIni: ReadIni(std::move(bytes)); break;
      case rcLxb: ReadLxb(std::move(bytes)); break;
      default: ReadTextFile(std::move(bytes)); break;
    }
  } catch (const Exception&) {
    // A clear error is a sound answer to malformed data; only crashes count.
  }
  return 0;
}

std::vector<std::vector<uint8_t>> LxFuzzSeeds() {
  const std::u16string data =
      u"stCaptions_Unicode\r\nTFrmMain\x01Main\x01Hlavn\u00ED\x01\r\n"
      u"stStrings_Unicode\r\nIDS_1\x01Yes\x01"
      u"Ano\x01\r\nIDS_2\x01Two\x19\x1Alines\x01\x01\r\n"
      u"stCharSets_Unicode\r\nTFrmMain\x01"
      u"DEFAULT_CHARSET\x01"
      u"EASTEUROPE_CHARSET\x01\r\n";
  const std::string ansi =
      "stCharSets\r\nTFrmMain\x01"
      "DEFAULT_CHARSET\x01"
      "EASTEUROPE_CHARSET\x01\r\n"
      "stCaptions\r\nbtnOpen\x01Op\xE9n\x01Ote\xF8\xEDt\x01\r\n";
  const std::string ini = "[OPTIONS]\r\nIsUTF8File=1\r\n[Captions]\r\nbtnSave=Ulo\xC5\xBEit\r\n[options]\r\nx=0x1F\r\n";
  // Multiplying the flags by rcCount undoes the division in LxFuzzOneInput: 0x02 gives byte 10,
  // which asks for three languages. Flags above 51 would not fit the byte.
  return {
      Seed(rcTranslationData + rcCount * 0x02, Utf16(data)),
      Seed(rcTranslationData, {ansi.begin(), ansi.end()}),
      Seed(rcTranslationData + rcCount * 0x31, {ansi.begin(), ansi.end()}),
      Seed(rcValuesEx, {0x4F, 0x04, 0x4E, 0x00, 0xFF, 0xFE, 0x41, 0x00, 0x01, 0x00}),
      Seed(rcIni, {ini.begin(), ini.end()}),
      Seed(rcLxb, WindowFile(true)),
      Seed(rcTextFile, WindowFile(false)),
  };
}
