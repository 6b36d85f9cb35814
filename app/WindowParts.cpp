/*
 * Points a translation component at the main window's dispatcher, if there is one.
 */
#include "app/WindowParts.h"

#include "app/Unit1.h"
#include "localisation/lxComp.h"

void LinkToMainDispatcher(TlxLang& lang) {
  if (FrmMain && FrmMain->lxLangDispatcher1) lang.SetLangDispatcher(FrmMain->lxLangDispatcher1);
}
