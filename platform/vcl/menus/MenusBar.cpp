// The strip of a form's main menu. Sub-menus open through the main menu's
// popup windows, below the item.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/menus/MenusInternal.h"

namespace {

constexpr int ItemPadding = 8;

std::vector<TMenuBar*> gBars;

// A canvas on a screen-compatible context in the menu font, for measuring.
class TScreenCanvas : public TCanvas {
 public:
  TScreenCanvas() : FDC(GetDC(nullptr)) {
    SetHandle(FDC);
    SetFont(Screen->MenuFont());
  }
  ~TScreenCanvas() override {
    SetHandle(nullptr);
    ReleaseDC(nullptr, FDC);
  }

 private:
  HDC FDC;
};

}  // namespace

TMenuBar::TMenuBar(TWinControl& form, TMainMenu& menu) : TCustomControl(nullptr), FMenu(menu) {
  SetTabStop(false);
  SetBounds(0, 0, form.Width(), BarHeight());
  SetParent(&form);
  gBars.push_back(this);
}

TMenuBar::~TMenuBar() { std::erase(gBars, this); }

int TMenuBar::BarHeight() {
  TScreenCanvas canvas;
  return std::max(canvas.TextHeight(u"Wg") + 8, 22);
}

std::vector<TMenuItem*> TMenuBar::VisibleItems() const {
  std::vector<TMenuItem*> items;
  for (int i = 0; i < FMenu.Items()->Count(); ++i)
    if (FMenu.Items()->Items(i)->Visible()) items.push_back(FMenu.Items()->Items(i));
  return items;
}

TRect TMenuBar::ItemRect(const TMenuItem* item) {
  TScreenCanvas canvas;
  TRect found{};
  int left = ItemPadding / 2;
  for (TMenuItem* candidate : VisibleItems()) {
    const int width = canvas.TextWidth(StripHotkey(candidate->Caption())) + 2 * ItemPadding;
    if (candidate == item) found = Rect(left, 0, left + width, Height());
    left += width;
  }
  return found;
}

void TMenuBar::Paint() {
  TCanvas& canvas = *Canvas();
  canvas.SetFont(Screen->MenuFont());
  canvas.Brush()->SetColor(clMenu);
  canvas.FillRect(ClientRect());
  int left = ItemPadding / 2;
  for (TMenuItem* item : VisibleItems()) {
    const String text = StripHotkey(item->Caption());
    const TRect rect = Rect(left, 0, left + canvas.TextWidth(text) + 2 * ItemPadding, Height());
    const bool open = item == FOpen;
    canvas.Brush()->SetColor(open ? clHighlight : clMenu);
    canvas.FillRect(rect);
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->SetColor(!item->Enabled() ? clGrayText : open ? clHighlightText : clMenuText);
    canvas.TextOut(rect.Left + ItemPadding, (Height() - canvas.TextHeight(text)) / 2, text);
    canvas.Brush()->SetStyle(bsSolid);
    left = rect.Right;
  }
}

void TMenuBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  for (TMenuItem* item : VisibleItems()) {
    if (!PtInRect(ItemRect(item), Point(x, y))) continue;
    if (item->Enabled()) Open(*item);
    return;
  }
}

bool TMenuBar::OpenByHotkey(char16_t key) {
  for (TMenuItem* item : VisibleItems()) {
    if (!item->Enabled() || GetHotkey(item->Caption()) != key) continue;
    Open(*item);
    return true;
  }
  return false;
}

void TMenuBar::Open(TMenuItem& item) {
  if (item.Count() == 0) {
    item.Click();
    return;
  }
  FOpen = &item;
  Invalidate();
  const TRect rect = ItemRect(&item);
  const TPoint below = ClientToScreen(Point(rect.Left, rect.Bottom));
  FMenu.PopupItem(&item, below.X, below.Y);
  FOpen = nullptr;
  Invalidate();
}

TRect MenuBarItemRect(const TMenuItem* item) {
  for (TMenuBar* bar : gBars) {
    const TRect rect = bar->ItemRect(item);
    if (rect.IsEmpty() || !bar->Showing()) continue;
    const TPoint origin = bar->ClientToScreen(Point(rect.Left, rect.Top));
    return Bounds(origin.X, origin.Y, rect.Width(), rect.Height());
  }
  return TRect{};
}
