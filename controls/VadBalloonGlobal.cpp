// The balloon hints' global control: the main component, the stock icons,
// the sound scheme and the application-hint mode.
#include "controls/VadBalloonHint.h"

#include "platform/gdi/StockIcons.h"
#include "platform/rtl/Fire.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Sound.h"
#include "platform/win/Environment.h"
#include "platform/win/EnvironmentStrings.h"
#include "platform/win/Registry.h"

namespace {

// The static is built on the first call, so the holder is ready whatever order other static
// objects start in. It begins empty, and GlobalCtrl fills it.
std::unique_ptr<TGlobalCtrl>& GlobalHolder() {
  static std::unique_ptr<TGlobalCtrl> holder;
  return holder;
}

// The stock icons in image order: application, error, information, question, warning.
constexpr int kStockIcons[] = {IDI_APPLICATION, IDI_HAND, IDI_ASTERISK, IDI_QUESTION, IDI_EXCLAMATION};

// The result is a position in kStockIcons, so the two must change together. ikCustom gets here
// when its own image cannot be used, and is then shown as information, 2.
int StockImageOf(TQvIconKind kind) {
  switch (kind) {
    case ikApplication: return 0;
    case ikError: return 1;
    case ikQuestion: return 3;
    case ikWarning: return 4;
    case ikCustom:
    case ikNone:
    case ikInformation: break;
  }
  return 2;
}

// Gives the key below the default application's sound events. Kinds without an event of their own
// share the notification sound.
const char16_t* SchemeKeyOf(TQvIconKind kind) {
  switch (kind) {
    case ikError: return u"SystemHand\\.Current";
    case ikInformation: return u"SystemAsterisk\\.Current";
    case ikQuestion: return u"SystemQuestion\\.Current";
    case ikWarning: return u"SystemExclamation\\.Current";
    case ikCustom:
    case ikNone:
    case ikApplication: break;
  }
  return u"SystemNotification\\.Current";
}

// A key that is not there and a registry failure both give an empty string, which PlaySound takes
// as silence.
String ReadSchemeSound(const char16_t* key) {
  try {
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly(String(u"\\AppEvents\\Schemes\\Apps\\.Default\\") + key)) return String();
    String file = ExpandEnvironmentStrings(registry.ReadString(String()));
    if (file.size() > 4096) file.resize(4096);
    return file;
  } catch (const ERegistryException&) {
    return String();
  }
}

}  // namespace

TGlobalCtrl& GlobalCtrl() {
  auto& holder = GlobalHolder();
  if (!holder) holder = std::make_unique<TGlobalCtrl>();
  return *holder;
}

bool GlobalCtrlExists() { return GlobalHolder() != nullptr; }

// FNeedUpdateBkColor must be set before LoadDefaultImages, which reads it to choose the list's
// background.
TGlobalCtrl::TGlobalCtrl() : TComponent(nullptr), FBkColor(Application ? Application->HintColor() : clInfoBk) {
  FNeedUpdateBkColor = IsWinXPUp() && Environment().CommonControlsMajor < 6;
  LoadDefaultImages();
  LoadSounds();
}

TGlobalCtrl::~TGlobalCtrl() {
  // From here on nothing reaches the global control, also not the components it owns as they go.
  GlobalHolder().release();
  FMainCtrl = nullptr;
  // The installed OnShowHint handler captures this object, so it must be taken out of the
  // application before the object is gone.
  SetUseBalloonAsApplicationHint(false);
}

TQvBalloonHint* TGlobalCtrl::MainCtrl() {
  if (!FMainCtrl) new TQvBalloonHint(this);  // its creation makes it the main component
  return FMainCtrl;
}

// Only a main component owned elsewhere needs a free notification, because an owner hears of its
// own components' removal anyway. Losing the main component also ends the application-hint mode.
void TGlobalCtrl::SetMainCtrl(TQvBalloonHint* value) {
  if (FMainCtrl == value) return;
  if (FMainCtrl && FMainCtrl->Owner() != this) FMainCtrl->RemoveFreeNotification(this);
  FMainCtrl = value;
  if (FMainCtrl && FMainCtrl->Owner() != this) FMainCtrl->FreeNotification(this);
  if (!FMainCtrl) SetUseBalloonAsApplicationHint(false);
}

void TGlobalCtrl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FMainCtrl) SetMainCtrl(nullptr);
}

void TGlobalCtrl::SetBkColor(TColor value) {
  if (FBkColor == value) return;
  FBkColor = value;
  if (FNeedUpdateBkColor) LoadDefaultImages();
}

// ---- stock images ----

void TGlobalCtrl::LoadDefaultImages() {
  FDefaultImages = std::make_unique<TCustomImageList>(nullptr);
  FDefaultImages->SetSize(16, 16);
  FDefaultImages->SetMasked(true);
  FDefaultImages->SetBkColor(FNeedUpdateBkColor && Application ? Application->HintColor() : clNone);
  // The order of adding fixes the image indexes that StockImageOf returns.
  for (int id : kStockIcons) {
    TIcon icon;
    icon.SetHandle(LoadStockIcon(id, 16));
    FDefaultImages->AddIcon(&icon);
  }
}

// With three images, 0 to 2 are usable, while -1 and 3 fall back to a stock icon. Asking may
// create the main component.
bool TGlobalCtrl::UsableCustomImage(int imageIndex) {
  TCustomImageList* images = MainCtrl()->Images();
  return images && imageIndex >= 0 && imageIndex < images->Count();
}

void TGlobalCtrl::DrawHintImage(TCanvas& canvas, int x, int y, TColor bkColor) {
  TQvBalloonHint& main = *MainCtrl();
  DrawHintImage(canvas, x, y, main.DefaultIcon(), main.DefaultImageIndex(), bkColor);
}

void TGlobalCtrl::DrawHintImage(TCanvas& canvas, int x, int y, TQvIconKind iconKind, int imageIndex, TColor bkColor) {
  if (iconKind == ikNone) return;
  if (iconKind == ikCustom && UsableCustomImage(imageIndex)) {
    MainCtrl()->Images()->Draw(&canvas, x, y, imageIndex);
    return;
  }
  // This comes before the drawing because a changed colour can rebuild FDefaultImages.
  SetBkColor(bkColor);
  FDefaultImages->Draw(&canvas, x, y, StockImageOf(iconKind));
}

TPoint TGlobalCtrl::HintImageSize() {
  TQvBalloonHint& main = *MainCtrl();
  return HintImageSize(main.DefaultIcon(), main.DefaultImageIndex());
}

// Makes the same choices as DrawHintImage, so the space reserved fits what is drawn. The fixed 16
// by 16 is the size LoadDefaultImages gives the stock list.
TPoint TGlobalCtrl::HintImageSize(TQvIconKind iconKind, int imageIndex) {
  if (iconKind == ikNone) return TPoint{0, 0};
  if (iconKind == ikCustom && UsableCustomImage(imageIndex)) {
    TCustomImageList& images = *MainCtrl()->Images();
    return TPoint{images.Width(), images.Height()};
  }
  return TPoint{16, 16};
}

// ---- sounds ----

void TGlobalCtrl::LoadSounds() {
  for (size_t kind = 0; kind < EnumCount<TQvIconKind>; ++kind)
    FSounds[kind] = ReadSchemeSound(SchemeKeyOf(TQvIconKind(kind)));
}

void TGlobalCtrl::PlaySound(TQvIconKind iconKind) {
  const String& file = FSounds[iconKind];
  // SND_ASYNC returns without waiting for the sound, and SND_NOSTOP leaves one already playing
  // alone, so the new one is dropped.
  if (!file.empty()) ::PlaySound(file, nullptr, SND_ASYNC | SND_NOSTOP | SND_FILENAME);
}

// ---- application hints ----

void TGlobalCtrl::SetUseBalloonAsApplicationHint(bool value) {
  // Without this return, a second switch-on would save the balloon handler as the old one, and
  // ShowHint would then call itself without end.
  if (FUseBalloonAsApplicationHint == value) return;
  FUseBalloonAsApplicationHint = value;
  // While the main component is being designed, the flag is stored but the application's hints
  // stay as they are.
  if (!Application || (FMainCtrl && FMainCtrl->ComponentState().Contains(csDesigning))) return;
  Application->CancelHint();
  if (value) {
    FOldHintWindowClass = Application->HintWindowClass();
    FOldShowHint = Application->OnShowHint;
    Application->SetHintWindowClass([](TComponent* owner) -> THintWindow* { return new TQvBalloonWindow(owner); });
    Application->OnShowHint = [this](String& hintStr, bool& canShow, THintInfo& hintInfo) {
      ShowHint(hintStr, canShow, hintInfo);
    };
  } else {
    Application->SetHintWindowClass(FOldHintWindowClass);
    Application->OnShowHint = FOldShowHint;
  }
}

// The earlier handler runs first, so a positive MaxWidth of the main component overrides the width
// it set; zero keeps that width.
void TGlobalCtrl::ShowHint(String& hintStr, bool& canShow, THintInfo& hintInfo) {
  const TLives lives(this);  // the earlier handler may free the hint's owner
  Fire(FOldShowHint, hintStr, canShow, hintInfo);
  if (!lives) return;
  if (FMainCtrl && FMainCtrl->MaxWidth() > 0) hintInfo.HintMaxWidth = FMainCtrl->MaxWidth();
}
