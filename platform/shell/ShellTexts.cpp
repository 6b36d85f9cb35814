/*
 * Looks up the shell's fixed words in a table of English and Czech texts, choosing the language
 * anew at each call.
 */
#include "platform/shell/ShellTexts.h"

#include <iterator>

namespace {

struct TWordPair {
  const char16_t* English;
  const char16_t* Czech;
};

// Indexed by TShellWord, so the rows must stand in the order of its enumerators.
constexpr TWordPair kWords[] = {
    {u"Name", u"Název"},
    {u"Size", u"Velikost"},
    {u"Type", u"Typ"},
    {u"Modified", u"Datum změny"},
    {u"File folder", u"Složka souborů"},
    {u"File", u"Soubor"},
    {u"%s File", u"Soubor %s"},
    {u"Home", u"Domů"},
    {u"Computer", u"Počítač"},
    {u"&Open", u"&Otevřít"},
    {u"&Paste", u"&Vložit"},
    {u"&Delete", u"O&dstranit"},
    {u"Rena&me", u"Přej&menovat"},
    {u"Delete", u"Odstranit"},
    {u"Are you sure you want to permanently delete \"%s\"?", u"Opravdu chcete trvale odstranit „%s“?"},
    {u"Are you sure you want to permanently delete these %d items?",
     u"Opravdu chcete trvale odstranit tyto položky (%d)?"},
};

// Catches a missing or extra row, but not two rows swapped. It counts up to DeleteManyQuestion,
// which must therefore stay the last enumerator.
static_assert(std::size(kWords) == static_cast<size_t>(TShellWord::DeleteManyQuestion) + 1, "one pair per word");

}  // namespace

String ShellWord(TShellWord word) {
  const TWordPair& pair = kWords[static_cast<size_t>(word)];
  return DesktopSpeaksCzech() ? pair.Czech : pair.English;
}
