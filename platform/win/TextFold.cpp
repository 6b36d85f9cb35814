/*
 * Folds case through Qt's Unicode case folding, so two names that differ only in case give equal
 * strings.
 */
#include <QString>

#include "platform/win/TextFold.h"

String FoldCase(const String& text) {
  QString folded = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toCaseFolded();
  return String(reinterpret_cast<const char16_t*>(folded.utf16()), static_cast<size_t>(folded.size()));
}
