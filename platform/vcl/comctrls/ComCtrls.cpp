// Progress bar, track bar, up-down, date-time picker, combo box with images
// and the image-list pictures the widgets show.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/classes/Published.h"
#include "platform/gdi/DcInternal.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/Guard.h"
#include "platform/rtl/Conversions.h"
#include "platform/vcl/comctrls/ComCtrls.h"
#include "platform/vcl/comctrls/ComCtrlsQt.h"
#include "platform/vcl/stdctrls/StdCtrlsInternal.h"
#include "platform/vcl/stdctrls/StdCtrlsQt.h"

// Puts value into the caller's field and returns the list that was there. The free notification
// lets the control clear the field when the list is destroyed, so a caller must handle opRemove
// for it.
TCustomImageList* SwapWindowImages(TComponent& control, TCustomImageList*& held, TCustomImageList* value) {
  TCustomImageList* previous = held;
  held = value;
  if (value) value->FreeNotification(&control);
  return previous;
}

// Draws the image through a device context laid over a QImage, so the list's own Draw does the
// work. A null list or an index out of range, such as -1, gives an empty icon; an overlay out of
// range is just left out.
QIcon ImageListIcon(TCustomImageList* images, int index, int overlay) {
  if (!images || index < 0 || index >= images->Count()) return QIcon();
  QImage image(images->Width(), images->Height(), QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so without this the parts Draw leaves alone would show
  // rubbish.
  image.fill(Qt::transparent);
  HDC dc = CreateDcOnImage(&image);
  TCanvas canvas;
  canvas.SetHandle(dc);
  images->Draw(&canvas, 0, 0, index);
  if (overlay >= 0 && overlay < images->Count()) images->Draw(&canvas, 0, 0, overlay);
  // The canvas lets go of the context before it is deleted, so it never holds a dead handle.
  canvas.SetHandle(nullptr);
  DeleteDC(dc);
  return QIcon(QPixmap::fromImage(image));
}

namespace {

// OLE dates count days from 30 December 1899, the time of day as the fraction.
const QDate kOleEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;

// Splits the value into whole days and a fraction. 1.75 gives day 1, 31 December 1899, and 0.75 *
// 86400000 = 64800000 ms, which is 18:00. Rounding to the nearest millisecond takes up the error
// of the floating-point fraction.
QDateTime ToQDateTime(TDateTime value) {
  double days = std::floor(value);
  auto ms = static_cast<int>(std::llround((value - days) * kMsPerDay));
  return QDateTime(kOleEpoch.addDays(static_cast<qint64>(days)), QTime(0, 0).addMSecs(ms));
}

// The inverse of ToQDateTime: 31 December 1899 18:00 gives 1 + 64800000 / 86400000 = 1.75.
TDateTime FromQDateTime(const QDateTime& value) {
  double days = static_cast<double>(kOleEpoch.daysTo(value.date()));
  return days + QTime(0, 0).msecsTo(value.time()) / kMsPerDay;
}

}  // namespace

// ---- TProgressBar ----

TProgressBar::TProgressBar(TComponent* owner) : TWidgetControl(owner) {
  SetBounds(0, 0, 150, 17);
  // Matches the published default of TabStop below; the two must stay the same.
  SetTabStop(false);
}

void TProgressBar::BuildWidget() {
  auto* bar = new QProgressBar;
  bar->setTextVisible(false);
  EmbedWidget(*this, bar);
}

void TProgressBar::UpdateWidget() {
  auto* bar = InnerOf<QProgressBar>(*this);
  if (!bar) return;
  // The range goes in before the value, because QProgressBar ignores a value outside its current
  // range.
  bar->setRange(FMin, FMax);
  bar->setValue(FPosition);
  bar->setOrientation(FOrientation == pbVertical ? Qt::Vertical : Qt::Horizontal);
}

// A minimum above the maximum pulls the maximum up with it, which std::clamp in SetPosition relies
// on. With range 0 to 100, SetMin(150) gives 150 to 150 and position 150. SetPosition also
// refreshes the widget.
void TProgressBar::SetMin(int value) {
  FMin = value;
  if (FMax < FMin) FMax = FMin;
  SetPosition(FPosition);
}

// The mirror of SetMin: with a minimum of 0, SetMax(-5) moves the minimum to -5 and the position
// with it.
void TProgressBar::SetMax(int value) {
  FMax = value;
  if (FMin > FMax) FMin = FMax;
  SetPosition(FPosition);
}

void TProgressBar::SetPosition(int value) {
  FPosition = std::clamp(value, FMin, FMax);
  RefreshWidget();
}

void TProgressBar::SetSmooth(bool value) {
  FSmooth = value;
  RefreshWidget();
}

void TProgressBar::SetOrientation(TProgressBarOrientation value) {
  FOrientation = value;
  RefreshWidget();
}

// ---- TTrackBar ----

TTrackBar::TTrackBar(TComponent* owner) : TWidgetControl(owner) {
  FControlStyle.Exclude(csClickEvents);
  SetBounds(0, 0, 150, 45);
}

void TTrackBar::BuildWidget() {
  auto* slider = new QSlider;
  slider->setTickPosition(QSlider::TicksBelow);
  EmbedWidget(*this, slider);
  // The slider also signals when UpdateWidget sets its range or value. The Updating check keeps
  // those echoes out, so only a move from outside an update becomes a new position.
  QObject::connect(slider, &QSlider::valueChanged, [this, slider](int value) {
    TWidgetBusy busy(*slider);
    if (!Updating()) SetPosition(value);
  });
}

void TTrackBar::UpdateWidget() {
  auto* slider = InnerOf<QSlider>(*this);
  if (!slider) return;
  slider->setOrientation(FOrientation == trVertical ? Qt::Vertical : Qt::Horizontal);
  // QSlider bounds a value to its current range, so the range has to be set first: 50 put into an
  // old range of 0 to 10 would end as 10.
  slider->setRange(FMin, FMax);
  slider->setTickInterval(FFrequency);
  slider->setPageStep(FPageSize);
  slider->setValue(FPosition);
}

// Keeps the minimum at or below the maximum, as the clamp needs. Moving a limit can move the
// position and so raise OnChange: with range 0 to 10 and position 2, SetMin(5) puts the position
// at 5.
void TTrackBar::SetMin(int value) {
  FMin = value;
  if (FMax < FMin) FMax = FMin;
  SetPosition(FPosition);
}

void TTrackBar::SetMax(int value) {
  FMax = value;
  if (FMin > FMax) FMin = FMax;
  SetPosition(FPosition);
}

// The new value is stored and shown before OnChange runs, so a handler reads the current position.
// Setting the same value again, or one that clamps to it, raises no event, nor does loading. The
// event comes last, with no member used after it.
void TTrackBar::SetPosition(int value) {
  value = std::clamp(value, FMin, FMax);
  bool changed = value != FPosition;
  FPosition = value;
  RefreshWidget();
  if (changed && !ComponentState().Contains(csLoading)) Fire(OnChange, this);
}

void TTrackBar::SetFrequency(int value) {
  FFrequency = value;
  RefreshWidget();
}

void TTrackBar::SetPageSize(int value) {
  FPageSize = value;
  RefreshWidget();
}

void TTrackBar::SetOrientation(TTrackBarOrientation value) {
  FOrientation = value;
  RefreshWidget();
}

// Asks for the arrow keys, which would otherwise go to the form's navigation between controls.
void TTrackBar::WMGetDlgCode(TMessage& message) { message.Result = DLGC_WANTARROWS; }

// ---- TUpDown ----

TUpDown::TUpDown(TComponent* owner) : TCustomControl(owner) {
  FControlStyle = TControlStyle{csCaptureMouse, csOpaque};
  SetBounds(0, 0, 17, 23);
  SetParentColor(false);
  SetColor(clBtnFace);
}

// Draws two scroll arrows, one in each half. With an odd size the second half gets the extra
// pixel: a height of 23 splits into 0 to 11 and 11 to 23. FPressedHalf is 0 or 1 for the half
// drawn pushed and -1 for neither.
void TUpDown::Paint() {
  TCanvas& canvas = *Canvas();
  TRect rect = ClientRect();
  bool vertical = FOrientation == udVertical;
  int half = vertical ? rect.Height() / 2 : rect.Width() / 2;
  RECT first = vertical ? RECT{0, 0, rect.Right, half} : RECT{0, 0, half, rect.Bottom};
  RECT second = vertical ? RECT{0, half, rect.Right, rect.Bottom} : RECT{half, 0, rect.Right, rect.Bottom};
  UINT firstKind = vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT;
  UINT secondKind = vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT;
  UINT inactive = Enabled() ? 0 : DFCS_INACTIVE;
  DrawFrameControl(canvas.Handle(), &first, DFC_SCROLL, firstKind | inactive | (FPressedHalf == 0 ? DFCS_PUSHED : 0));
  DrawFrameControl(canvas.Handle(), &second, DFC_SCROLL, secondKind | inactive | (FPressedHalf == 1 ? DFCS_PUSHED : 0));
}

// OnChanging, and the associate's OnChange as it shows the step, may free the up-down.
void TUpDown::StepBy(TUDBtnType button) {
  TGuard<TUpDown> self(this);
  bool allow = true;
  // The handler may refuse the step by clearing allow; the position is then left alone and OnClick
  // does not come.
  if (!Fire(OnChanging, this, allow) || !allow) return;
  int next = FPosition + (button == btNext ? FIncrement : -FIncrement);
  // Wrapping jumps to the opposite limit and does not carry the excess over. With range 0 to 100
  // and increment 10, a step up from 95 reaches 105 and becomes 0. Without FWrap, SetPosition cuts
  // it to 100.
  if (FWrap && next > FMax) next = FMin;
  else if (FWrap && next < FMin) next = FMax;
  SetPosition(next);
  // OnClick also comes when the position stayed at a limit; it reports the step, not a change.
  if (self) Fire(OnClick, this, button);
}

void TUpDown::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGuard<TUpDown> self(this);
  // The inherited call can run handlers that free the control, so the guard is asked before any
  // member is used again.
  TCustomControl::MouseDown(button, shift, x, y);
  if (!self || button != mbLeft || !Enabled()) return;
  bool vertical = FOrientation == udVertical;
  // The halves are those of Paint. Top half of a vertical control: true == true, so btNext. Left
  // half of a horizontal one: false == true fails, so btPrev; its right half gives false == false,
  // so btNext.
  bool firstHalf = vertical ? y < Height() / 2 : x < Width() / 2;
  FPressedHalf = firstHalf ? 0 : 1;
  Invalidate();
  // Up (vertical) and right (horizontal) count upwards.
  StepBy(vertical == firstHalf ? btNext : btPrev);
}

// The pushed look is cleared for any button, and before the inherited call, after which no member
// is used.
void TUpDown::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  FPressedHalf = -1;
  Invalidate();
  TCustomControl::MouseUp(button, shift, x, y);
}

void TUpDown::KeyDown(WORD& key, TShiftState shift) {
  TGuard<TUpDown> self(this);
  TCustomControl::KeyDown(key, shift);
  if (!self) return;
  // key is a reference and is read after the inherited call, so a handler that changes it to
  // another key or to 0 stops the step.
  if (key == VK_UP || key == VK_RIGHT) StepBy(btNext);
  else if (key == VK_DOWN || key == VK_LEFT) StepBy(btPrev);
}

// Focused, it steps by the arrows instead of passing them to the form.
void TUpDown::WMGetDlgCode(TMessage& message) { message.Result = DLGC_WANTARROWS; }

// Unlike the bars above, this leaves the other limit alone, so FMin can exceed FMax; SetPosition
// allows for that.
void TUpDown::SetMin(int value) {
  FMin = value;
  SetPosition(FPosition);
}

void TUpDown::SetMax(int value) {
  FMax = value;
  SetPosition(FPosition);
}

void TUpDown::SetPosition(int value) {
  // std::clamp needs its limits in order, so they are sorted here: a minimum of 100 and a maximum
  // of 0 still hold the position between 0 and 100.
  FPosition = std::clamp(value, std::min(FMin, FMax), std::max(FMin, FMax));
  ShowInAssociate();
}

void TUpDown::SetThousands(bool value) {
  FThousands = value;
  ShowInAssociate();
}

void TUpDown::SetOrientation(TUDOrientation value) {
  FOrientation = value;
  Invalidate();
}

// The old associate's notification is dropped before the new one is asked for, so passing the same
// control again leaves it registered. The new associate shows the position at once, outside
// loading.
void TUpDown::SetAssociate(TWinControl* value) {
  if (FAssociate) FAssociate->RemoveFreeNotification(this);
  FAssociate = value;
  if (value) value->FreeNotification(this);
  ShowInAssociate();
}

void TUpDown::ShowInAssociate() {
  // While loading, nothing is written to the associate; Loaded does it once at the end.
  if (!FAssociate || ComponentState().Contains(csLoading)) return;
  String text = IntToStr(FPosition);
  if (FThousands) {
    size_t digitsStart = FPosition < 0 ? 1 : 0;
    // Commas go in from the right, so the places still to come do not shift. For -1234567
    // digitsStart is 1: the first comes before 567, the next before 234, giving -1,234,567.
    // Counting from digitsStart keeps a comma from following the minus sign, as in -123.
    for (size_t at = text.size(); at > digitsStart + 3; at -= 3) text.insert(at - 3, 1, u',');
  }
  FAssociate->SetText(text);
}

// The inherited call comes first, since ShowInAssociate does nothing as long as csLoading is set.
void TUpDown::Loaded() {
  TCustomControl::Loaded();
  ShowInAssociate();
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  // Without this, the next position change would write its text to a destroyed control.
  if (operation == opRemove && component == FAssociate) FAssociate = nullptr;
}

// ---- TDateTimePicker ----

TDateTimePicker::TDateTimePicker(TComponent* owner) : TWidgetControl(owner) {
  SetBounds(0, 0, 186, 23);
  SetParentColor(false);
  SetColor(clWindow);
  // Starts at midnight today, so the time part is 0 until one is set.
  FDateTime = FromQDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

void TDateTimePicker::BuildWidget() {
  // The check box and the field are children of one box, which is the embedded widget and frees
  // them with itself. UpdateWidget finds them by type, so a second child of either type could be
  // picked up instead.
  auto* box = new QWidget;
  auto* layout = new QHBoxLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto* check = new QCheckBox(box);
  // The up-down arrows stay, as on the desktop: a time too wide for the field is clipped.
  auto* edit = new QDateTimeEdit(box);
  layout->addWidget(check);
  layout->addWidget(edit, 1);
  EmbedWidget(*this, box);
  // Values that UpdateWidget puts in are not the user's; only changes outside an update reach
  // UserChanged.
  QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, [this, box](const QDateTime& value) {
    TWidgetBusy busy(*box);
    if (!Updating()) UserChanged(FromQDateTime(value));
  });
  QObject::connect(check, &QCheckBox::toggled, [this, box](bool value) {
    TWidgetBusy busy(*box);
    if (!Updating()) UserChecked(value);
  });
}

void TDateTimePicker::UpdateWidget() {
  QWidget* box = InnerWidgetOf(*this);
  auto* check = box ? box->findChild<QCheckBox*>() : nullptr;
  auto* edit = box ? box->findChild<QDateTimeEdit*>() : nullptr;
  if (!check || !edit) return;
  check->setVisible(FShowCheckbox);
  check->setChecked(FChecked);
  // The field is greyed only when the check box is shown and not ticked; without a check box
  // FChecked does not matter.
  edit->setEnabled(FChecked || !FShowCheckbox);
  bool date = FKind == dtkDate;
  edit->setCalendarPopup(date);
  // The formats come from the default locale. For times the long format is used with its time zone
  // mark cut off, which leaves the seconds in.
  QLocale locale;
  if (date)
    edit->setDisplayFormat(locale.dateFormat(FDateFormat == dfLong ? QLocale::LongFormat : QLocale::ShortFormat));
  else edit->setDisplayFormat(locale.timeFormat(QLocale::LongFormat).remove(QLatin1String(" t")));
  edit->setDateTime(ToQDateTime(FDateTime));
}

// Time() and Date() still read the old FDateTime here. For a date picker at 45000.25, a pick of
// 45001.0 gives 45001 + 0.25 = 45001.25. The widget is not refreshed, as it already shows what the
// user entered.
void TDateTimePicker::UserChanged(TDateTime value) {
  // The widget may round to the shown parts; keep the other part as it was.
  FDateTime = FKind == dtkDate ? std::floor(value) + Time() : Date() + (value - std::floor(value));
  Fire(OnChange, this);
}

// The refresh enables or greys the field before OnChange runs. SetChecked, for calls from code,
// does the same without raising the event.
void TDateTimePicker::UserChecked(bool value) {
  FChecked = value;
  RefreshWidget();
  Fire(OnChange, this);
}

void TDateTimePicker::SetKind(TDateTimeKind value) {
  FKind = value;
  RefreshWidget();
}

// Changes from code raise no OnChange; only UserChanged and UserChecked do.
void TDateTimePicker::SetDateTime(TDateTime value) {
  FDateTime = value;
  RefreshWidget();
}

TDateTime TDateTimePicker::Date() const { return std::floor(FDateTime); }

// Takes only the whole days of value and keeps the current time of day.
void TDateTimePicker::SetDate(TDateTime value) { SetDateTime(std::floor(value) + Time()); }

// Subtracting the floor keeps the result from 0 up to, but not including, 1, also for dates before
// the epoch.
TDateTime TDateTimePicker::Time() const { return FDateTime - std::floor(FDateTime); }

// The reverse of SetDate: on 45000.25, SetTime(0.5) gives 45000.5, and whole days in value are
// ignored.
void TDateTimePicker::SetTime(TDateTime value) { SetDateTime(Date() + (value - std::floor(value))); }

void TDateTimePicker::SetShowCheckbox(bool value) {
  FShowCheckbox = value;
  RefreshWidget();
}

void TDateTimePicker::SetChecked(bool value) {
  FChecked = value;
  RefreshWidget();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat value) {
  FDateFormat = value;
  RefreshWidget();
}

// Besides the arrows it asks for characters, since dates and times are typed into the field.
void TDateTimePicker::WMGetDlgCode(TMessage& message) { message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

// ---- TComboBoxEx ----

void TComboExItem::SetCaption(const String& value) {
  FCaption = value;
  Changed(false);
}

void TComboExItem::SetImageIndex(int value) {
  FImageIndex = value;
  Changed(false);
}

void TComboExItem::SetSelectedImageIndex(int value) {
  FSelectedImageIndex = value;
  Changed(false);
}

void TComboExItem::SetIndent(int value) {
  // FillRows turns the indent into a pixel offset, so a negative one is raised to 0 here.
  FIndent = std::max(0, value);
  Changed(false);
}

TComboExItem* TComboExItems::AddItem(const String& caption, int imageIndex, int selectedImageIndex, int, int indent,
                                     void* data) {
  // The bracket joins the addition and the property changes into one update; otherwise the combo
  // box could be refilled for each of them.
  BeginUpdate();
  TComboExItem* item = Add();
  item->SetCaption(caption);
  item->SetImageIndex(imageIndex);
  item->SetSelectedImageIndex(selectedImageIndex);
  item->SetIndent(indent);
  item->SetData(data);
  EndUpdate();
  return item;
}

// Which item changed is not looked at: a change to a single caption refills the whole list.
void TComboExItems::Update(TCollectionItem*) { FControl->ItemsExChanged(); }

TComboBoxEx::TComboBoxEx(TComponent* owner) : TCustomComboBox(owner), FItemsEx(std::make_unique<TComboExItems>(this)) {
  SetStyle(csDropDownList);
}

TComboBoxEx::~TComboBoxEx() = default;

// Copies the captions into the plain Items of the base class, row for row, so an index means the
// same item in both. Items is overwritten each time, so ItemsEx is the one to edit.
void TComboBoxEx::ItemsExChanged() {
  TStrings& items = *Items();
  items.BeginUpdate();
  items.Clear();
  for (int i = 0; i < FItemsEx->Count(); ++i) items.Add(FItemsEx->Items(i)->Caption());
  items.EndUpdate();
}

void TComboBoxEx::FillRows() {
  // Needs the inner combo box to have been built already.
  auto* combo = InnerOf<QComboBox>(*this);
  int imageWidth = FWindowImages ? FWindowImages->Width() : 0;
  int maxIndent = 0;
  for (int i = 0; i < FItemsEx->Count(); ++i) maxIndent = std::max(maxIndent, FItemsEx->Items(i)->Indent());
  int iconHeight = FWindowImages ? FWindowImages->Height() : 16;
  // All rows share one picture size, wide enough for the deepest indent, so the captions line up.
  // Indents of 0, 1 and 2 with images 16 wide give 2 * 10 + 16 = 36, and the item with indent 1
  // draws its image at x = 10. With no images and no indents the width is 0, so the pixmap is
  // enlarged to at least one pixel.
  QSize iconSize(maxIndent * 10 + imageWidth, iconHeight);
  combo->setIconSize(iconSize);
  for (int i = 0; i < FItemsEx->Count(); ++i) {
    TComboExItem& item = *FItemsEx->Items(i);
    // The indent is a blank left part of the item's picture.
    QPixmap picture(iconSize.expandedTo(QSize(1, 1)));
    picture.fill(Qt::transparent);
    QIcon icon = ImageListIcon(FWindowImages, item.ImageIndex());
    // An item without a valid image keeps its blank picture, so its caption still lines up with
    // the others.
    if (!icon.isNull()) {
      QPainter painter(&picture);
      icon.paint(&painter, QRect(item.Indent() * 10, 0, imageWidth, iconHeight));
    }
    combo->addItem(QIcon(picture), ToQ(item.Caption()));
  }
}

// The window learns of the list through CBEM_SETIMAGELIST, which a subclass
// may take to choose another list.
void TComboBoxEx::SetImages(TCustomImageList* value) {
  // FImages is the list the property names; FWindowImages, set when the message arrives in
  // Dispatch, is the one drawn. They differ when a subclass answers with another list.
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = value;
  if (value) value->FreeNotification(this);
  Perform(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(value));
}

void TComboBoxEx::Notification(TComponent* component, TOperation operation) {
  TCustomComboBox::Notification(component, operation);
  if (operation != opRemove) return;
  // One list may sit in both fields, so both are checked. Only the loss of the drawn list needs a
  // refresh.
  if (component == FImages) FImages = nullptr;
  if (component == FWindowImages) {
    FWindowImages = nullptr;
    RefreshWidget();
  }
}

// Handles the message SetImages sends: LParam carries the new list, and the result is the previous
// one. The rows are rebuilt because their icon size depends on the list.
void TComboBoxEx::Dispatch(TMessage& message) {
  if (message.Msg == CBEM_SETIMAGELIST) {
    message.Result = reinterpret_cast<LRESULT>(
        SwapWindowImages(*this, FWindowImages, reinterpret_cast<TCustomImageList*>(message.LParam)));
    RefreshWidget();
    return;
  }
  TCustomComboBox::Dispatch(message);
}

// ---- dragging items ----

bool TItemDragStart::TakePress(TControl& control, TMessage& message) {
  // A release ends a possible drag, but the message is not taken: the answer is false and the
  // caller handles it as usual.
  if (message.Msg == WM_LBUTTONUP) Pressed = false;
  if (message.Msg != WM_LBUTTONDOWN && message.Msg != WM_LBUTTONDBLCLK) return false;
  // A press is taken only for automatic dragging, outside design mode and while no drag is
  // running.
  if (control.DragMode() != dmAutomatic || control.ComponentState().Contains(csDesigning) || control.Dragging())
    return false;
  // The press is recorded before Dispatch, which can run handlers, and no member is used after it.
  // True means the message has already been dispatched, so the caller must not deliver it a second
  // time.
  Pressed = true;
  Point = PointFromLParam(message.LParam);
  control.Dispatch(message);
  return true;
}

// Moving far along one axis is enough, but exactly kDragThreshold is not yet far. The ssLeft test
// also rules out a press whose release never reached TakePress.
bool TItemDragStart::MovedFar(TShiftState shift, int x, int y) const {
  return Pressed && shift.Contains(ssLeft) &&
         (std::abs(x - Point.X) > kDragThreshold || std::abs(y - Point.Y) > kDragThreshold);
}

KES_PUBLISHED_CPP(TListColumn) {
  b.Property(u"Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment).Default(taLeftJustify);
  b.Property(u"Caption", &TListColumn::Caption, &TListColumn::SetCaption);
  b.Property(u"Width", &TListColumn::Width, &TListColumn::SetWidth).Default(50);
}

KES_PUBLISHED_CPP(TListColumns) {}

KES_PUBLISHED_CPP(TListView) {
  b.Property(u"Checkboxes", &TListView::Checkboxes, &TListView::SetCheckboxes).Default(false);
  b.Property(u"Columns", &TListView::Columns, &TListView::SetColumns);
  b.Property(u"HideSelection", &TListView::HideSelection, &TListView::SetHideSelection).Default(true);
  b.Property(u"MultiSelect", &TListView::MultiSelect, &TListView::SetMultiSelect).Default(false);
  b.Property(u"OwnerData", &TListView::OwnerData, &TListView::SetOwnerData).Default(false);
  b.Property(u"ReadOnly", &TListView::ReadOnly, &TListView::SetReadOnly).Default(false);
  b.Property(u"RowSelect", &TListView::RowSelect, &TListView::SetRowSelect).Default(false);
  b.Property(u"SmallImages", &TListView::SmallImages, &TListView::SetSmallImages);
  b.Property(u"SortType", &TListView::SortType, &TListView::SetSortType).Default(stNone);
  b.Property(u"ViewStyle", &TListView::ViewStyle, &TListView::SetViewStyle).Default(vsIcon);
  // An event has no separate getter and setter, so the same member is given for both reading and
  // writing.
  b.Property(u"OnChange", &TListView::OnChange, &TListView::OnChange);
  b.Property(u"OnColumnClick", &TListView::OnColumnClick, &TListView::OnColumnClick);
  b.Property(u"OnCompare", &TListView::OnCompare, &TListView::OnCompare);
  b.Property(u"OnData", &TListView::OnData, &TListView::OnData);
  b.Property(u"OnDataFind", &TListView::OnDataFind, &TListView::OnDataFind);
  b.Property(u"OnEdited", &TListView::OnEdited, &TListView::OnEdited);
  b.Property(u"OnEditing", &TListView::OnEditing, &TListView::OnEditing);
  b.Property(u"OnSelectItem", &TListView::OnSelectItem, &TListView::OnSelectItem);
}

KES_PUBLISHED_CPP(TTreeView) {
  b.Property(u"AutoExpand", &TTreeView::AutoExpand, &TTreeView::SetAutoExpand).Default(false);
  b.Property(u"HideSelection", &TTreeView::HideSelection, &TTreeView::SetHideSelection).Default(true);
  b.Property(u"Images", &TTreeView::Images, &TTreeView::SetImages);
  // No default is declared for the indent, unlike the simple settings around it.
  b.Property(u"Indent", &TTreeView::Indent, &TTreeView::SetIndent);
  b.Property(u"ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly).Default(false);
  b.Property(u"RightClickSelect", &TTreeView::RightClickSelect, &TTreeView::SetRightClickSelect).Default(false);
  b.Property(u"ShowButtons", &TTreeView::ShowButtons, &TTreeView::SetShowButtons).Default(true);
  b.Property(u"ShowLines", &TTreeView::ShowLines, &TTreeView::SetShowLines).Default(true);
  b.Property(u"ShowRoot", &TTreeView::ShowRoot, &TTreeView::SetShowRoot).Default(true);
  b.Property(u"SortType", &TTreeView::SortType, &TTreeView::SetSortType).Default(stNone);
  b.Property(u"OnChange", &TTreeView::OnChange, &TTreeView::OnChange);
  b.Property(u"OnChanging", &TTreeView::OnChanging, &TTreeView::OnChanging);
  b.Property(u"OnCollapsed", &TTreeView::OnCollapsed, &TTreeView::OnCollapsed);
  b.Property(u"OnCollapsing", &TTreeView::OnCollapsing, &TTreeView::OnCollapsing);
  b.Property(u"OnCompare", &TTreeView::OnCompare, &TTreeView::OnCompare);
  b.Property(u"OnEdited", &TTreeView::OnEdited, &TTreeView::OnEdited);
  b.Property(u"OnEditing", &TTreeView::OnEditing, &TTreeView::OnEditing);
  b.Property(u"OnExpanded", &TTreeView::OnExpanded, &TTreeView::OnExpanded);
  b.Property(u"OnExpanding", &TTreeView::OnExpanding, &TTreeView::OnExpanding);
}

KES_PUBLISHED_CPP(TProgressBar) {
  b.Property(u"TabStop", &TProgressBar::TabStop, &TProgressBar::SetTabStop).Default(false);
  // SetPosition cuts to the range of the moment, so a Position of 500 survives only if Max was
  // raised first. Max and Min are listed ahead of Position here, and likewise for the track bar
  // and the up-down.
  b.Property(u"Max", &TProgressBar::Max, &TProgressBar::SetMax).Default(100);
  b.Property(u"Min", &TProgressBar::Min, &TProgressBar::SetMin).Default(0);
  b.Property(u"Orientation", &TProgressBar::Orientation, &TProgressBar::SetOrientation).Default(pbHorizontal);
  b.Property(u"Position", &TProgressBar::Position, &TProgressBar::SetPosition).Default(0);
  b.Property(u"Smooth", &TProgressBar::Smooth, &TProgressBar::SetSmooth).Default(false);
  b.Property(u"Step", &TProgressBar::Step, &TProgressBar::SetStep).Default(10);
}

KES_PUBLISHED_CPP(TTrackBar) {
  b.Property(u"Frequency", &TTrackBar::Frequency, &TTrackBar::SetFrequency).Default(1);
  b.Property(u"Max", &TTrackBar::Max, &TTrackBar::SetMax).Default(10);
  b.Property(u"Min", &TTrackBar::Min, &TTrackBar::SetMin).Default(0);
  b.Property(u"Orientation", &TTrackBar::Orientation, &TTrackBar::SetOrientation).Default(trHorizontal);
  b.Property(u"PageSize", &TTrackBar::PageSize, &TTrackBar::SetPageSize).Default(2);
  b.Property(u"Position", &TTrackBar::Position, &TTrackBar::SetPosition).Default(0);
  b.Property(u"OnChange", &TTrackBar::OnChange, &TTrackBar::OnChange);
}

KES_PUBLISHED_CPP(TUpDown) {
  b.Property(u"Associate", &TUpDown::Associate, &TUpDown::SetAssociate);
  b.Property(u"Increment", &TUpDown::Increment, &TUpDown::SetIncrement).Default(1);
  b.Property(u"Max", &TUpDown::Max, &TUpDown::SetMax).Default(100);
  b.Property(u"Min", &TUpDown::Min, &TUpDown::SetMin).Default(0);
  b.Property(u"Orientation", &TUpDown::Orientation, &TUpDown::SetOrientation).Default(udVertical);
  b.Property(u"Position", &TUpDown::Position, &TUpDown::SetPosition).Default(0);
  b.Property(u"Thousands", &TUpDown::Thousands, &TUpDown::SetThousands).Default(true);
  b.Property(u"Wrap", &TUpDown::Wrap, &TUpDown::SetWrap).Default(false);
  b.Property(u"OnChanging", &TUpDown::OnChanging, &TUpDown::OnChanging);
  b.Property(u"OnClick", &TUpDown::OnClick, &TUpDown::OnClick);
}

KES_PUBLISHED_CPP(TDateTimePicker) {
  b.Property(u"Checked", &TDateTimePicker::Checked, &TDateTimePicker::SetChecked).Default(true);
  // Date and Time are two views of one FDateTime. Each setter keeps the other's part, so they can
  // be set in either order with the same outcome.
  b.Property(u"Date", &TDateTimePicker::Date, &TDateTimePicker::SetDate);
  b.Property(u"DateFormat", &TDateTimePicker::DateFormat, &TDateTimePicker::SetDateFormat).Default(dfShort);
  b.Property(u"Kind", &TDateTimePicker::Kind, &TDateTimePicker::SetKind).Default(dtkDate);
  b.Property(u"ShowCheckbox", &TDateTimePicker::ShowCheckbox, &TDateTimePicker::SetShowCheckbox).Default(false);
  b.Property(u"Time", &TDateTimePicker::Time, &TDateTimePicker::SetTime);
  b.Property(u"OnChange", &TDateTimePicker::OnChange, &TDateTimePicker::OnChange);
}

KES_PUBLISHED_CPP(TTabSheet) {
  // Only the active sheet shows: its page control says which, not the text. A sheet outside one
  // shows as its text says, shown or hidden, whatever taking a parent did to it.
  b.Property(u"Visible", &TTabSheet::Visible, &TTabSheet::SetVisible).Stored(&TTabSheet::IsVisibleStored);
  // A sheet fills its page control, which places it when it takes it in, whatever a text says;
  // a sheet outside one stands where its alignment puts it.
  b.Property(u"Align", &TTabSheet::Align, &TTabSheet::SetAlignFromText)
      .Default(alNone)
      .Stored(&TTabSheet::IsAlignStored);
  b.Property(u"ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex).Default(-1);
  b.Property(u"PageControl", &TTabSheet::PageControl, &TTabSheet::SetPageControl);
  b.Property(u"PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).NoDefault();
  b.Property(u"TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
}

KES_PUBLISHED_CPP(TPageControl) {
  b.Property(u"ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
  b.Property(u"OnChange", &TPageControl::OnChange, &TPageControl::OnChange);
  b.Property(u"OnChanging", &TPageControl::OnChanging, &TPageControl::OnChanging);
}

KES_PUBLISHED_CPP(TStatusPanel) {
  b.Property(u"Alignment", &TStatusPanel::Alignment, &TStatusPanel::SetAlignment).Default(taLeftJustify);
  b.Property(u"Text", &TStatusPanel::Text, &TStatusPanel::SetText);
  b.Property(u"Width", &TStatusPanel::Width, &TStatusPanel::SetWidth).Default(50);
}

KES_PUBLISHED_CPP(TStatusPanels) {}

KES_PUBLISHED_CPP(TStatusBar) {
  // A status bar stands at the window's foot unless the text says otherwise.
  b.Property(u"Align", &TStatusBar::Align, &TStatusBar::SetAlign).Default(alBottom);
  b.Property(u"Panels", &TStatusBar::Panels, &TStatusBar::SetPanels);
  b.Property(u"SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(false);
  b.Property(u"SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
  b.Property(u"SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip).Default(true);
}

KES_PUBLISHED_CPP(TComboExItem) {
  b.Property(u"Caption", &TComboExItem::Caption, &TComboExItem::SetCaption);
  // -1 stands for no image: ImageListIcon answers it with an empty icon and the row keeps a blank
  // picture.
  b.Property(u"ImageIndex", &TComboExItem::ImageIndex, &TComboExItem::SetImageIndex).Default(-1);
  b.Property(u"Indent", &TComboExItem::Indent, &TComboExItem::SetIndent).Default(0);
  b.Property(u"SelectedImageIndex", &TComboExItem::SelectedImageIndex, &TComboExItem::SetSelectedImageIndex)
      .Default(-1);
}

KES_PUBLISHED_CPP(TComboExItems) {}

KES_PUBLISHED_CPP(TComboBoxEx) {
  b.Property(u"DropDownCount", &TComboBoxEx::DropDownCount, &TComboBoxEx::SetDropDownCount).Default(8);
  // Setting this goes through CBEM_SETIMAGELIST, so a subclass can step in for a loaded value too.
  b.Property(u"Images", &TComboBoxEx::Images, &TComboBoxEx::SetImages);
  b.Property(u"ItemIndex", &TComboBoxEx::ItemIndex, &TComboBoxEx::SetItemIndex).Default(-1);
  b.Property(u"ItemsEx", &TComboBoxEx::ItemsEx, &TComboBoxEx::SetItemsEx);
  // Published with the style the constructor sets, so a text that sets another keeps it.
  b.Property(u"Style", &TComboBoxEx::Style, &TComboBoxEx::SetStyle).Default(csDropDownList);
  b.Property(u"Text", &TComboBoxEx::Text, &TComboBoxEx::SetTextProp);
  b.Property(u"OnChange", &TComboBoxEx::OnChange, &TComboBoxEx::OnChange);
  b.Property(u"OnSelect", &TComboBoxEx::OnSelect, &TComboBoxEx::OnSelect);
}
