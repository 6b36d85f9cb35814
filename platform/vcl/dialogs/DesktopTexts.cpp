/*
 * Turns the short English texts of dialogs into Czech when the desktop speaks Czech. DesktopText
 * searches a constant table and hands back its own argument when nothing matches, so a text
 * without a translation still shows in English.
 */
#include "platform/vcl/dialogs/DesktopTexts.h"

#include <string_view>

#include "platform/rtl/DesktopLanguage.h"

namespace {

// English is a view so that the lookup compares characters and not addresses.
struct TTextPair {
  std::u16string_view English;
  const char16_t* Czech;
};

constexpr TTextPair kTexts[] = {
    {u"OK", u"OK"},
    {u"Cancel", u"Storno"},
    {u"&Yes", u"&Ano"},
    {u"&No", u"&Ne"},
    {u"&Abort", u"&Přerušit"},
    {u"&Retry", u"&Opakovat"},
    {u"&Ignore", u"&Ignorovat"},
    {u"&Try Again", u"&Zkusit znovu"},
    {u"&Continue", u"&Pokračovat"},
    {u"Error", u"Chyba"},
    {u"Open", u"Otevřít"},
    {u"Save As", u"Uložit jako"},
    {u"Look &in:", u"Hl&edat v:"},
    {u"Save &in:", u"Uložit &do:"},
    // P, not U: a program that relabels the rest of the dialog in its own language may take U.
    {u"U&p", u"Na&horu"},
    {u"File &name:", u"&Název souboru:"},
    {u"Files of &type:", u"Soubory &typu:"},
    {u"Save as &type:", u"Uložit jako &typ:"},
    {u"&Open", u"&Otevřít"},
    {u"&Save", u"&Uložit"},
    {u"File not found.\r\nCheck the file name and try again.",
     u"Soubor nebyl nalezen.\r\nZkontrolujte název souboru a zkuste to znovu."},
    {u"Path does not exist.\r\nCheck the path and try again.",
     u"Cesta neexistuje.\r\nZkontrolujte cestu a zkuste to znovu."},
    {u" already exists.\r\nDo you want to replace it?", u" již existuje.\r\nChcete ho nahradit?"},
};

}  // namespace

// The whole text must match, ampersands and line breaks included: u"&Open" gives u"&Otevřít", but
// u"Open" gives u"Otevřít". Rewording a text at its caller without changing the table loses the
// translation.
String DesktopText(const char16_t* english) {
  if (!DesktopSpeaksCzech()) return english;
  for (const TTextPair& pair : kTexts)
    if (pair.English == english) return pair.Czech;
  return english;
}
