// Text advances kept per thread and font description, so a caption laid out and painted again is not shaped again.
#include <QHash>
#include <unordered_map>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/TextInternal.h"

namespace {

// Enough for the captions of every window shown at once; a full table starts again.
constexpr size_t kMaxAdvances = 4096;

struct AdvanceKey {
  quint64 font;
  QString text;
  bool operator==(const AdvanceKey&) const = default;
};

struct AdvanceKeyHash {
  size_t operator()(const AdvanceKey& key) const { return qHash(key.text, static_cast<size_t>(key.font)); }
};

thread_local std::unordered_map<AdvanceKey, int, AdvanceKeyHash> tAdvances;

}  // namespace

FontMeasure::FontMeasure(const FontObject& font) : metrics_(font.font), font_(font.identity) {}

int FontMeasure::Advance(const QString& text) const {
  AdvanceKey key{font_, text};
  if (auto found = tAdvances.find(key); found != tAdvances.end()) return found->second;
  const int advance = metrics_.horizontalAdvance(text);
  if (tAdvances.size() >= kMaxAdvances) tAdvances.clear();
  tAdvances.emplace(std::move(key), advance);
  return advance;
}
