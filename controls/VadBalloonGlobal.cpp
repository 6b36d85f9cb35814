// The balloon hints' global control: the main component, the stock icons,
// the sound scheme and the application-hint mode.
#include "controls/VadBalloonHint.h"

#include "platform/gdi/StockIcons.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/Sound.h"
#include "platform/win/Environment.h"
#include "platform/win/EnvironmentStrings.h"
#include "platform/win/Registry.h"

namespace {

std::unique_ptr<TGlobalCtrl>& GlobalHolder() {
  static std::unique_ptr<TGlobalCtrl> holder;
  return holder;
}

// The stock icons in image order: application, error, information, question, warning.
constexpr int kStockIcons[] = {IDI_APPLICATION, IDI_HAND, IDI_ASTERISK, IDI_QUESTION, IDI_EXCLAMATION};

int StockImageOf(TQvIconKind Kind) {
  switch (Kind) {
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

const char16_t* SchemeKeyOf(TQvIconKind Kind) {
  switch (Kind) {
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

String ReadSchemeSound(const char16_t* Key) {
  try {
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly(String(u"\\AppEvents\\Schemes\\Apps\\.Default\\") + Key)) return String();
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

TGlobalCtrl::TGlobalCtrl() : TComponent(nullptr), FBkColor(Application ? Application->HintColor() : clInfoBk) {
  FNeedUpdateBkColor = IsWinXPUp() && Environment().CommonControlsMajor < 6;
  LoadDefaultImages();
  LoadSounds();
}

TGlobalCtrl::~TGlobalCtrl() {
  // From here on nothing reaches the global control, also not the components it owns as they go.
  GlobalHolder().release();
  FMainCtrl = nullptr;
  SetUseBalloonAsApplicationHint(false);
}

TQvBalloonHint* TGlobalCtrl::MainCtrl() {
  if (!FMainCtrl) new TQvBalloonHint(this);  // its creation makes it the main component
  return FMainCtrl;
}

void TGlobalCtrl::SetMainCtrl(TQvBalloonHint* Value) {
  if (FMainCtrl == Value) return;
  if (FMainCtrl && FMainCtrl->Owner() != this) FMainCtrl->RemoveFreeNotification(this);
  FMainCtrl = Value;
  if (FMainCtrl && FMainCtrl->Owner() != this) FMainCtrl->FreeNotification(this);
  if (!FMainCtrl) SetUseBalloonAsApplicationHint(false);
}

void TGlobalCtrl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMainCtrl) SetMainCtrl(nullptr);
}

void TGlobalCtrl::SetBkColor(TColor Value) {
  if (FBkColor == Value) return;
  FBkColor = Value;
  if (FNeedUpdateBkColor) LoadDefaultImages();
}

// ---- stock images ----

void TGlobalCtrl::LoadDefaultImages() {
  FDefaultImages = std::make_unique<TCustomImageList>(nullptr);
  FDefaultImages->SetSize(16, 16);
  FDefaultImages->SetMasked(true);
  FDefaultImages->SetBkColor(FNeedUpdateBkColor && Application ? Application->HintColor() : clNone);
  for (int id : kStockIcons) {
    TIcon icon;
    icon.SetHandle(LoadStockIcon(id, 16));
    FDefaultImages->AddIcon(&icon);
  }
}

bool TGlobalCtrl::UsableCustomImage(int AImageIndex) {
  TCustomImageList* images = MainCtrl()->Images();
  return images && AImageIndex >= 0 && AImageIndex < images->Count();
}

void TGlobalCtrl::DrawHintImage(TCanvas& ACanvas, int X, int Y, TColor ABkColor) {
  TQvBalloonHint& main = *MainCtrl();
  DrawHintImage(ACanvas, X, Y, main.DefaultIcon(), main.DefaultImageIndex(), ABkColor);
}

void TGlobalCtrl::DrawHintImage(TCanvas& ACanvas, int X, int Y, TQvIconKind AIconKind, int AImageIndex,
                                TColor ABkColor) {
  if (AIconKind == ikNone) return;
  if (AIconKind == ikCustom && UsableCustomImage(AImageIndex)) {
    MainCtrl()->Images()->Draw(&ACanvas, X, Y, AImageIndex);
    return;
  }
  SetBkColor(ABkColor);
  FDefaultImages->Draw(&ACanvas, X, Y, StockImageOf(AIconKind));
}

TPoint TGlobalCtrl::HintImageSize() {
  TQvBalloonHint& main = *MainCtrl();
  return HintImageSize(main.DefaultIcon(), main.DefaultImageIndex());
}

TPoint TGlobalCtrl::HintImageSize(TQvIconKind AIconKind, int AImageIndex) {
  if (AIconKind == ikNone) return TPoint{0, 0};
  if (AIconKind == ikCustom && UsableCustomImage(AImageIndex)) {
    TCustomImageList& images = *MainCtrl()->Images();
    return TPoint{images.Width(), images.Height()};
  }
  return TPoint{16, 16};
}

// ---- sounds ----

void TGlobalCtrl::LoadSounds() {
  for (size_t kind = 0; kind < EnumCount<TQvIconKind>; ++kind) FSounds[kind] = ReadSchemeSound(SchemeKeyOf(TQvIconKind(kind)));
}

void TGlobalCtrl::PlaySound(TQvIconKind AIconKind) {
  const String& file = FSounds[AIconKind];
  if (!file.empty()) ::PlaySound(file, nullptr, SND_ASYNC | SND_NOSTOP | SND_FILENAME);
}

// ---- application hints ----

void TGlobalCtrl::SetUseBalloonAsApplicationHint(bool Value) {
  if (FUseBalloonAsApplicationHint == Value) return;
  FUseBalloonAsApplicationHint = Value;
  if (!Application || (FMainCtrl && FMainCtrl->ComponentState().Contains(csDesigning))) return;
  Application->CancelHint();
  if (Value) {
    FOldHintWindowClass = Application->HintWindowClass;
    FOldShowHint = Application->OnShowHint;
    Application->HintWindowClass = [](TComponent* AOwner) -> THintWindow* { return new TQvBalloonWindow(AOwner); };
    Application->OnShowHint = [this](String& HintStr, bool& CanShow, THintInfo& HintInfo) {
      ShowHint(HintStr, CanShow, HintInfo);
    };
  } else {
    Application->HintWindowClass = FOldHintWindowClass;
    Application->OnShowHint = FOldShowHint;
  }
}

void TGlobalCtrl::ShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo) {
  if (FOldShowHint) FOldShowHint(HintStr, CanShow, HintInfo);
  if (FMainCtrl && FMainCtrl->MaxWidth() > 0) HintInfo.HintMaxWidth = FMainCtrl->MaxWidth();
}
