/*
 * Checks the binary translation file that gathers the translation components of several windows.
 * The fixture holds a main window and an about box; Saved passes both through a TLXBFileManager
 * and returns the bytes, which the tests compare with fixed positions, read back or damage at one
 * place. The helpers read and patch numbers in those bytes, so a change of the layout also moves
 * the positions written out in the tests. The refusal tests watch a counter of constructed probes,
 * since a rejected stream must fail before its objects are made.
 */
#include <gtest/gtest.h>

#include <string>

#include "localisation/lxLXB.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Published.h"
#include "tests/localisation/LxFixture.h"

namespace {

// A component class that records being made, to show a refused stream creates nothing.
class TProbeComponent : public TComponent {
  KES_CLASS(TProbeComponent, TComponent)

 public:
  explicit TProbeComponent(TComponent* owner) : TComponent(owner) { ++Created; }
  // Also counts the probes the tests make themselves and is never reset, so a test compares it
  // with a value taken beforehand.
  static inline int Created = 0;
};
KES_PUBLISHED(TProbeComponent) {}

// Low byte first: the bytes 0F 00 give 15. A position past the end throws from at().
uint16_t Word(const TBytes& bytes, size_t at) { return static_cast<uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8); }
uint32_t DWord(const TBytes& bytes, size_t at) {
  // The high half is widened before the shift: a Word promotes to int, where 0x8000 shifted by 16
  // would not fit.
  return Word(bytes, at) | static_cast<uint32_t>(Word(bytes, at + 2)) << 16;
}
std::string Text(const TBytes& bytes, size_t at, size_t count) {
  if (at + count > bytes.size()) return "<past the end>";
  return std::string(bytes.begin() + at, bytes.begin() + at + count);
}
// Overwrites four bytes in place, low byte first, so 90 becomes 5A 00 00 00 and nothing behind it
// moves.
void PutDWord(TBytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<Byte>(value >> (8 * i));
}

struct TAboutWindow {
  // Must stay above Lang, whose initialiser already uses the form.
  std::unique_ptr<TFrmAbout> Form = std::make_unique<TFrmAbout>(nullptr);
  TlxLang* Lang = MakeCzechLang(Form.get());
  TAboutWindow() {
    Lang->Captions()->Add(Entry(u"TFrmAbout", u"About", u"O programu"));
    Lang->Strings()->Add(Entry(u"IDS_2", u"No", u"Ne"));
  }
};

// A translation component's stream that holds a child object of another class.
TBytes LangStreamWithChild() {
  TlxLang lang(nullptr);
  lang.SetName(u"lxLang");
  auto* child = new TProbeComponent(&lang);
  child->SetName(u"Probe");
  TMemoryStream stream;
  TWriter(stream).WriteRootComponent(lang);
  return stream.Bytes();
}

class LXBFile : public testing::Test {
 protected:
  // With the probe class registered too, its refusal cannot be put down to an unknown class name.
  void SetUp() override { RegisterClasses<TlxLang, TProbeComponent>(); }

  // Main window first, then the about box; "German" and "Czech" fixed.
  TBytes Saved(const String& commentsName) {
    TLXBFileManager manager;
    manager.Add(Main.Lang);
    manager.Add(About.Lang);
    manager.FixedLanguages()->Add(u"German");
    manager.FixedLanguages()->Add(u"Czech");
    manager.SetCommentsFileName(commentsName);
    TMemoryStream stream;
    manager.SaveToStream(stream);
    return stream.Bytes();
  }

  static void ExpectUnrecognized(const TBytes& bytes) {
    TMemoryStream stream(bytes);
    TLXBFileManager manager;
    try {
      manager.ReadAll(stream);
      // Without this a ReadAll that accepts the bytes would let the test pass.
      ADD_FAILURE() << "read";
    } catch (const Exception& e) {
      EXPECT_EQ(Utf8(e.Message()), "Unrecognized stream format!");
    }
  }

  TMainWindow Main;
  TAboutWindow About;
};

// The header is 41 characters and a zero byte. The fixed languages follow their length, 5 + 2 + 6
// + 2 = 15, in alphabetical order although German was added first. The window records therefore
// start at 46 + 15 = 61.
TEST_F(LXBFile, WrittenBytesFollowTheLayout) {
  const TBytes bytes = Saved(u"notes.txt");
  EXPECT_EQ(Text(bytes, 0, 42), std::string("LXB file: TlxLang binary translation data", 42));
  EXPECT_EQ(Word(bytes, 42), 2);
  EXPECT_EQ(Word(bytes, 44), 15);
  EXPECT_EQ(Text(bytes, 46, 15), "Czech\r\nGerman\r\n");
  size_t at = 61;
  std::vector<uint32_t> offsets;
  for (const char* owner : {"TFrmMain", "TFrmAbout"}) {
    EXPECT_EQ(Word(bytes, at), std::string(owner).size());
    EXPECT_EQ(Text(bytes, at + 2, Word(bytes, at)), owner);
    at += 2 + Word(bytes, at);
    offsets.push_back(DWord(bytes, at));
    at += 4;
  }
  // Offsets count from the start of the file. The two records take 2 + 8 + 4 and 2 + 9 + 4 bytes,
  // so the first stream starts at 61 + 29 = 90, right behind them.
  EXPECT_EQ(offsets[0], at);
  EXPECT_GT(offsets[1], offsets[0]);
  for (uint32_t offset : offsets) EXPECT_EQ(Text(bytes, offset, 4), "TPF0");
  const std::string tail = Text(bytes, bytes.size() - 20, 20);
  // The comments file name closes the file in UTF-16 and its length counts bytes: 0x12 is 18, for
  // nine characters.
  EXPECT_EQ(tail, std::string("\x12\0n\0o\0t\0e\0s\0.\0t\0x\0t\0", 20));
  EXPECT_EQ(Word(Saved(u""), Saved(u"").size() - 2), 0);
}

TEST_F(LXBFile, ReadAllGivesBackEveryWindow) {
  TMemoryStream stream(Saved(u"notes.txt"));
  TLXBFileManager manager;
  manager.ReadAll(stream);
  ASSERT_EQ(manager.CompCount(), 2);
  EXPECT_EQ(manager.GetOwnerNames(0), u"TFrmMain");
  EXPECT_EQ(manager.GetOwnerNames(1), u"TFrmAbout");
  EXPECT_EQ(manager.CommentsFileName(), u"notes.txt");
  EXPECT_EQ(manager.FixedLanguages()->CommaText(), u"Czech,German");
  EXPECT_TRUE(manager.GetlxComponents(0)->Captions()->Equals(*Main.Lang->Captions()));
  EXPECT_TRUE(manager.GetlxComponents(0)->Collections()->Equals(*Main.Lang->Collections()));
  EXPECT_TRUE(manager.GetlxComponents(1)->Strings()->Equals(*About.Lang->Strings()));
  EXPECT_EQ(manager.GetlxComponents(1)->LangNames()->CommaText(), u"English,Czech");
  EXPECT_EQ(manager.GetlxComponents(1)->Owner(), nullptr);

  TLXBFileManager copy;
  copy.Assign(manager);
  ASSERT_EQ(copy.CompCount(), 2);
  // Assign makes components of its own, so neither manager depends on the other's.
  EXPECT_NE(copy.GetlxComponents(1), manager.GetlxComponents(1));
  EXPECT_TRUE(copy.GetlxComponents(1)->Strings()->Equals(*About.Lang->Strings()));
}

TEST_F(LXBFile, LoadsTheWindowOfTheSecondRecord) {
  TMemoryStream stream(Saved(u""));
  TAboutWindow fresh;
  fresh.Lang->Captions()->Clear();
  fresh.Lang->Strings()->Clear();
  // The file holds \x01 as delimiter; the loaded entries must take on the one set here.
  fresh.Lang->SetLangDelim(2);
  fresh.Lang->LoadAllFromBinaryStream(stream);
  ASSERT_EQ(fresh.Lang->Captions()->Count(), 1);
  // Split because the A and b of About would count as further digits of the \x02 escape.
  EXPECT_EQ(fresh.Lang->Captions()->Strings(0),
            u"TFrmAbout\x02"
            u"About\x02O programu\x02");
  EXPECT_EQ(fresh.Lang->GetTextOrDefault(u"IDS_2"), u"Ne");
  EXPECT_EQ(fresh.Form->Caption(), u"O programu");
}

TEST_F(LXBFile, MissingWindowLoadsNothing) {
  TMemoryStream stream(Saved(u""));
  TLXBFileManager manager;
  TlxLang other(nullptr);
  manager.LoadFromStream(&other, u"TFrmOther", stream);
  EXPECT_EQ(other.Captions()->Count(), 0);
}

TEST_F(LXBFile, AddReplacesTheComponentOfTheSameWindowClass) {
  TMemoryStream stream(Saved(u""));
  TLXBFileManager manager;
  manager.ReadAll(stream);
  // The result is 1 although the component takes the place at index 0, so it does not tell where
  // the entry went.
  EXPECT_EQ(manager.Add(Main.Lang), 1);
  EXPECT_EQ(manager.GetlxComponents(0), Main.Lang);
  EXPECT_EQ(manager.GetOwnerNames(0), u"TFrmMain");
  EXPECT_EQ(manager.CompCount(), 2);
  manager.Move(0, 1);
  EXPECT_EQ(manager.GetlxComponents(1), Main.Lang);
  manager.Remove(0);
  manager.Clear();
  // The manager only borrows a component passed to Add: dropping its entry leaves it with its
  // form.
  EXPECT_EQ(Main.Lang->Owner(), Main.Form.get());
}

TEST_F(LXBFile, RefusesDamagedFiles) {
  const TBytes good = Saved(u"notes.txt");
  // The fixed languages end at 61; a length word and the eight letters of TFrmMain come before the
  // offset, which puts it at 71.
  const size_t firstOffset = 61 + 2 + 8;
  TMemoryStream probe;
  TProbeComponent component(nullptr);
  component.SetName(u"Probe");
  TWriter(probe).WriteRootComponent(component);

  TBytes badHeader = good;
  badHeader[3] = 'X';
  TBytes offsetPastEnd = good;
  PutDWord(offsetPastEnd, firstOffset, static_cast<uint32_t>(good.size() + 10));
  // Ends inside the first window's name: after its length at 61 only one letter is left.
  TBytes truncated(good.begin(), good.begin() + 64);
  TBytes otherClass = good;
  // Leads to a well-formed stream appended to the file, whose root is no translation component.
  PutDWord(otherClass, firstOffset, static_cast<uint32_t>(good.size()));
  otherClass.insert(otherClass.end(), probe.Bytes().begin(), probe.Bytes().end());
  TBytes garbageStream = good;
  // These last four bytes belong to the comments file name, so no TPF0 is found there.
  PutDWord(garbageStream, firstOffset, static_cast<uint32_t>(good.size() - 4));
  TBytes childObject = good;
  PutDWord(childObject, firstOffset, static_cast<uint32_t>(good.size()));
  const TBytes langWithChild = LangStreamWithChild();
  childObject.insert(childObject.end(), langWithChild.begin(), langWithChild.end());
  // Taken after the probes above were made, so only objects created by the refused reads would
  // change it.
  const int createdBefore = TProbeComponent::Created;
  for (const TBytes& bytes : {badHeader, offsetPastEnd, truncated, otherClass, garbageStream, childObject, TBytes{}})
    ExpectUnrecognized(bytes);
  EXPECT_EQ(TProbeComponent::Created, createdBefore);

  TMemoryStream childStream(childObject);
  TlxLang target(nullptr);
  EXPECT_THROW(TLXBFileManager().LoadFromStream(&target, u"TFrmMain", childStream), Exception);
  EXPECT_EQ(TProbeComponent::Created, createdBefore);
}

TEST_F(LXBFile, FailedReadLeavesTheManagerAsItWas) {
  TBytes damaged = Saved(u"other.txt");
  // Position 86 holds the offset of the second record. The first window is still intact, so the
  // read fails with one window good, and nothing of it may reach the manager.
  PutDWord(damaged, 61 + 2 + 8 + 4 + 2 + 9, static_cast<uint32_t>(damaged.size() - 4));
  TMemoryStream good(Saved(u"notes.txt"));
  TLXBFileManager manager;
  manager.ReadAll(good);
  TlxCustomLang* first = manager.GetlxComponents(0);
  TMemoryStream bad(damaged);
  EXPECT_THROW(manager.ReadAll(bad), Exception);
  ASSERT_EQ(manager.CompCount(), 2);
  EXPECT_EQ(manager.Owners()->CommaText(), u"TFrmMain,TFrmAbout");
  EXPECT_EQ(manager.GetlxComponents(0), first);
  EXPECT_EQ(manager.CommentsFileName(), u"notes.txt");

  TLXBFileManager empty;
  EXPECT_THROW(empty.ReadAll(bad), Exception);
  EXPECT_EQ(empty.Owners()->Count(), 0);
  TAboutWindow other;
  EXPECT_EQ(empty.Add(other.Lang), 0);
  EXPECT_EQ(empty.GetlxComponents(0), other.Lang);
}

}  // namespace
