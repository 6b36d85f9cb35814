// The name-list check is decided while compiling, so its cases are checked here.
#include "platform/rtl/EnumNames.h"

#include <cstdint>

namespace {

enum TPlain : uint8_t { plFirst, plSecond, plThird };
struct THolder {
  enum TNested { neOnly };
};
enum class TScoped { First, Second };
enum TCounted { cdFirst, cdSecond, cdTotal };

static_assert(EnumNamesCover<TPlain>({u"plFirst", u"plSecond", u"plThird"}));
static_assert(EnumNamesCover<THolder::TNested>({u"neOnly"}));
static_assert(EnumNamesCover<TScoped>({u"First", u"Second"}));
static_assert(EnumNamesCover<TCounted>({u"cdFirst", u"cdSecond"}));
// A value left out of its list, and a name for a value that does not exist.
static_assert(!EnumNamesCover<TPlain>({u"plFirst", u"plSecond"}));
static_assert(!EnumNamesCover<TPlain>({u"plFirst", u"plSecond", u"plThird", u"plFourth"}));

}  // namespace
