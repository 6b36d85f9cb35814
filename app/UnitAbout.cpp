/*
 * Shows the program's details and opens its web page or a new mail when the matching label is
 * clicked. Loaded first ties the pointers to the form's parts by name, and the click handlers
 * depend on that. The link targets are built from the label captions, so changing a caption also
 * changes where its link leads.
 */
#include "app/UnitAbout.h"

#include "app/WindowParts.h"
#include "controls/VadMetroTile.h"
#include "localisation/lxComp.h"
#include "platform/classes/Published.h"
#include "platform/shell/ShellExecute.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/stdctrls/ExtCtrls.h"
#include "platform/vcl/stdctrls/StdCtrls.h"

TFrmAbout* FrmAbout = nullptr;

namespace {

// The query value by which the web server knows a visitor came from this program.
constexpr const char16_t* kProgramSource = u"kestrune";

}  // namespace

TFrmAbout::~TFrmAbout() {
  // The global is cleared only if it still points to this window, so destroying another instance
  // leaves it valid.
  if (FrmAbout == this) FrmAbout = nullptr;
}

void TFrmAbout::Loaded() {
  TForm::Loaded();
  Image1 = WindowPart<TImage>(*this, u"Image1");
  // The first element spells out std::pair so that the type of the whole list can be deduced from
  // it.
  for (auto [label, name] : {std::pair{&txTresiloKestrune, u"txTresiloKestrune"},
                             {&txVer, u"txVer"},
                             {&txCopyr, u"txCopyr"},
                             {&Label6, u"Label6"},
                             {&txWWW, u"txWWW"},
                             {&Label7, u"Label7"},
                             {&txMail, u"txMail"}})
    *label = WindowPart<TLabel>(*this, name);
  btnClose = WindowPart<TVadMetroTile>(*this, u"btnClose");
  lxLang1 = WindowPart<TlxLang>(*this, u"lxLang1");
}

// The caption must be a bare host or path: the scheme is put before it and the query after it.
String TFrmAbout::WebPageUrl() const { return u"https://" + txWWW->Caption() + u"?zdroj=" + kProgramSource; }

void TFrmAbout::txWWWClick(TPersistent*) {
  ShellExecute(Handle(), u"open", WebPageUrl(), String(), String(), SW_SHOWNORMAL);
}

void TFrmAbout::txMailClick(TPersistent*) {
  ShellExecute(Handle(), u"open", u"mailto:" + txMail->Caption(), String(), String(), SW_SHOWNORMAL);
}

void TFrmAbout::btnCloseClick(TPersistent*) { Close(); }

KES_PUBLISHED_CPP(TFrmAbout) {
  b.Method(u"btnCloseClick", &TFrmAbout::btnCloseClick);
  b.Method(u"txWWWClick", &TFrmAbout::txWWWClick);
  b.Method(u"txMailClick", &TFrmAbout::txMailClick);
}
