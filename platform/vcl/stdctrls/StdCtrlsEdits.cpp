// Edits and memos over the line and text edit widgets.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "platform/classes/Filer.h"
#include "platform/classes/Published.h"
#include "platform/rtl/Fire.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/StrUtils.h"
#include "platform/vcl/stdctrls/EditInsertion.h"
#include "platform/vcl/stdctrls/EditLimit.h"
#include "platform/vcl/stdctrls/MemoLayout.h"
#include "platform/vcl/stdctrls/StdCtrls.h"
#include "platform/vcl/stdctrls/StdCtrlsQt.h"

namespace {

constexpr const char16_t* kCrLf = TStrings::LineBreak;

String WithCrLf(const String& text) {
  String result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const bool crLf = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
    if (text[i] == u'\r' || text[i] == u'\n') result += kCrLf;
    else result += text[i];
    if (crLf) ++i;
  }
  return result;
}

// The selection of either widget, as start and length.
struct TSelection {
  int Start = 0;
  int Length = 0;
};

// A memo's text ends its lines with CR LF, its document with one character: a
// position in the document and the index of the same place in the text.
int IndexOf(const QTextDocument& document, int position) {
  return position + document.findBlock(position).blockNumber();
}

// An index between CR and LF is taken as the end of its line.
int PositionOf(const QTextDocument& document, int index) {
  int position = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (index < block.position() + block.blockNumber()) break;
    position = std::min(index - block.blockNumber(), block.position() + block.length() - 1);
  }
  return std::max(0, position);
}

TSelection SelectionOf(const QWidget* inner) {
  if (auto* line = dynamic_cast<const QLineEdit*>(inner)) {
    if (!line->hasSelectedText()) return {line->cursorPosition(), 0};
    return {line->selectionStart(), line->selectionLength()};
  }
  if (auto* text = dynamic_cast<const QPlainTextEdit*>(inner)) {
    QTextCursor cursor = text->textCursor();
    const int start = IndexOf(*text->document(), cursor.selectionStart());
    return {start, IndexOf(*text->document(), cursor.selectionEnd()) - start};
  }
  return {};
}

void Select(QWidget* inner, TSelection selection) {
  if (auto* line = dynamic_cast<QLineEdit*>(inner)) {
    line->setSelection(selection.Start, selection.Length);
    if (selection.Length == 0) line->setCursorPosition(selection.Start);
    return;
  }
  if (auto* text = dynamic_cast<QPlainTextEdit*>(inner)) {
    QTextCursor cursor = text->textCursor();
    const QTextDocument& document = *text->document();
    cursor.setPosition(PositionOf(document, selection.Start));
    cursor.setPosition(PositionOf(document, selection.Start + selection.Length), QTextCursor::KeepAnchor);
    text->setTextCursor(cursor);
  }
}

// The shown line of a memo numbered line (the caret's for -1), or of the
// character at index; a one-line edit has one.
TShownLine ShownLine(const QWidget* inner, int number, int index) {
  auto* text = dynamic_cast<const QPlainTextEdit*>(inner);
  if (!text) return {0, static_cast<int>(dynamic_cast<const QLineEdit*>(inner)->text().size())};
  const std::vector<TShownLine> lines = ShownLines(*text);
  if (number < 0 && index < 0) index = SelectionOf(inner).Start;
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    if (number >= 0 ? static_cast<int>(i) == number : last || index < lines[i + 1].Start) return lines[i];
  }
  return {-1, 0};
}

// The topmost line a memo shows; a one-line edit, its first character shown.
int FirstShownLine(QWidget* inner) {
  if (auto* line = dynamic_cast<QLineEdit*>(inner)) return line->cursorPositionAt(QPoint(1, line->height() / 2));
  auto* text = dynamic_cast<const QPlainTextEdit*>(inner);
  const int index = IndexOf(*text->document(), text->cursorForPosition(QPoint(1, 1)).position());
  const std::vector<TShownLine> lines = ShownLines(*text);
  int number = 0;
  while (number + 1 < static_cast<int>(lines.size()) && lines[static_cast<size_t>(number) + 1].Start <= index) ++number;
  return number;
}

// The text as charCase cases it.
String CasedAs(TEditCharCase charCase, const String& text) {
  if (charCase == ecUpperCase) return AnsiUpperCase(text);
  if (charCase == ecLowerCase) return AnsiLowerCase(text);
  return text;
}

// What of text the edit takes: a memo's text, and so what goes into it, breaks its lines with
// CR LF; a one-line edit takes the first line.
String Taken(const TCustomEdit& edit, const String& text) {
  return dynamic_cast<const TMemo*>(&edit) ? WithCrLf(text) : FirstLine(text);
}

// What of taken goes in over the edit's selection within its MaxLength.
TLimitedEdit Admitted(const TCustomEdit& edit, const String& taken) {
  return LimitInsertion(edit.Text(), edit.SelStart(), edit.SelLength(), taken, edit.MaxLength());
}

// Text for the widget, whose lines end with LF.
String ForWidget(const QWidget* inner, const String& text) {
  if (!dynamic_cast<const QPlainTextEdit*>(inner)) return text;
  return FromQ(ToQ(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

// A key the system's edit refuses before it changes anything: a character, or Enter in a memo,
// that would lengthen the text past MaxLength.
bool RefusesKey(const TCustomEdit& edit, const TMessage& message) {
  if (edit.ReadOnly()) return false;
  if (message.Msg == WM_CHAR)
    return RefusesTypedCharacter(static_cast<char16_t>(message.WParam), edit.Text(), edit.SelLength(),
                                 edit.MaxLength());
  const bool enterInMemo =
      message.Msg == WM_KEYDOWN && message.WParam == VK_RETURN && dynamic_cast<const TMemo*>(&edit);
  return enterInMemo && RefusesTypedLineBreak(edit.Text(), edit.SelLength(), edit.MaxLength());
}

// Puts text in over the widget's selection as its own insertion, a step of its own to undo.
void InsertIntoWidget(QWidget* inner, const String& text) {
  const QString widgetText = ToQ(ForWidget(inner, text));
  if (auto* line = dynamic_cast<QLineEdit*>(inner)) line->insert(widgetText);
  else if (auto* memo = dynamic_cast<QPlainTextEdit*>(inner)) memo->insertPlainText(widgetText);
}

// A paste past MaxLength goes in cut to fit, with a beep, one into a cased edit cased and one
// into a one-line edit its first line, as the widget's own insertion; false when it goes in as
// it is and the widget pastes it.
bool PastedAsAdmitted(const TCustomEdit& edit, QWidget* inner) {
  const String clipboard = ClipboardText();
  const TLimitedEdit pasted = Admitted(edit, Taken(edit, clipboard));
  const String cased = CasedAs(edit.CharCase(), pasted.Text);
  if (!pasted.Refused && cased == clipboard) return false;
  if (pasted.Refused) QApplication::beep();
  InsertIntoWidget(inner, cased);
  return true;
}

// A character typed into a cased edit goes in cased, as the widget's own insertion.
bool TypedCased(const TCustomEdit& edit, QWidget* inner, const TMessage& message) {
  if (message.Msg != WM_CHAR || edit.ReadOnly()) return false;
  const String typed(1, static_cast<char16_t>(message.WParam));
  const String cased = CasedAs(edit.CharCase(), typed);
  if (cased == typed) return false;
  InsertIntoWidget(inner, cased);
  return true;
}

// Composed text past MaxLength goes in cut to fit, with a beep, and cased as the edit asks. A
// read-only edit takes none, nor a password edit, which shows no composition as it would show
// the password.
String ComposedKept(const TCustomEdit& edit, const String& composed) {
  if (edit.ReadOnly() || edit.PasswordChar()) return {};
  const TLimitedEdit kept = Admitted(edit, Taken(edit, composed));
  if (kept.Refused) QApplication::beep();
  return ForWidget(InnerWidgetOf(edit), CasedAs(edit.CharCase(), kept.Text));
}

}  // namespace

// ---- TCustomEdit ----

TCustomEdit::TCustomEdit(TComponent* owner) : TWidgetControl(owner) {
  SetBounds(0, 0, 121, 23);
  SetParentColor(false);
  SetColor(clWindow);
}

void TCustomEdit::BuildWidget() {
  auto* line = new QLineEdit;
  // The limit is the edit's own (TextEdited): the widget's would cut a longer text set in code.
  line->setMaxLength(std::numeric_limits<int>::max());
  EmbedWidget(*this, line);
  CutComposedText(*line, [this](const String& composed) { return ComposedKept(*this, composed); });
  QObject::connect(line, &QLineEdit::textChanged, [this, line](const QString& text) {
    TWidgetBusy busy(*line);
    if (!Updating()) TextEdited(FromQ(text));
  });
}

void TCustomEdit::UpdateWidget() {
  auto* line = InnerOf<QLineEdit>(*this);
  if (!line) return;
  line->setReadOnly(FReadOnly);
  line->setEchoMode(FPasswordChar ? QLineEdit::Password : QLineEdit::Normal);
  QString text = ToQ(GetText());
  if (line->text() != text) line->setText(text);
}

String TCustomEdit::Cased(const String& text) const { return CasedAs(FCharCase, text); }

// A key that would lengthen the text past MaxLength is refused with a beep, as the system's
// edit refuses it; the text is cased as CharCase asks.
void TCustomEdit::TextEdited(const String& text) {
  FModified = true;
  const TSelection typed = SelectionOf(InnerWidgetOf(*this));
  const TLimitedEdit limited = LimitEdit(GetText(), text, typed.Start + typed.Length, FMaxLength);
  if (limited.Refused) QApplication::beep();
  const String cased = Cased(limited.Text);
  if (cased == text) {
    SetText(text);
    return;
  }
  const TLives edit(this);
  SetText(cased);
  if (!edit) return;
  // A refused key leaves the text as it was, and the widget still showing the key.
  RefreshWidget();
  Quietly([&] { Select(InnerWidgetOf(*this), {limited.Caret, 0}); });
}

// As the system's edit, which takes typed characters and pastes itself: a key past MaxLength is
// refused with a beep before the widget sees it, a paste cut to fit; what goes in is cased first.
void TCustomEdit::DefaultHandler(TMessage& message) {
  if (RefusesKey(*this, message)) {
    QApplication::beep();
    return;
  }
  QWidget* inner = InnerWidgetOf(*this);
  if (inner && TypedCased(*this, inner, message)) return;
  if (inner && !FReadOnly && IsPasteKey(message) && PastedAsAdmitted(*this, inner)) return;
  TWidgetControl::DefaultHandler(message);
}

void TCustomEdit::CMTextChanged(TMessage& message) {
  TWidgetControl::CMTextChanged(message);
  RefreshWidget();
  if (!ComponentState().Contains(csLoading)) Change();
}

void TCustomEdit::Change() { Fire(OnChange, this); }

void TCustomEdit::SetMaxLength(int value) {
  FMaxLength = std::max(0, value);
  RefreshWidget();
}

void TCustomEdit::SetReadOnly(bool value) {
  FReadOnly = value;
  RefreshWidget();
}

void TCustomEdit::SetPasswordChar(char16_t value) {
  FPasswordChar = value;
  RefreshWidget();
}

void TCustomEdit::SetCharCase(TEditCharCase value) {
  FCharCase = value;
  SetText(Cased(GetText()));
}

int TCustomEdit::SelStart() const {
  QWidget* inner = InnerWidgetOf(*this);
  return inner ? SelectionOf(inner).Start : FSelStart;
}

int TCustomEdit::SelLength() const {
  QWidget* inner = InnerWidgetOf(*this);
  return inner ? SelectionOf(inner).Length : FSelLength;
}

void TCustomEdit::SetSelStart(int value) {
  int length = static_cast<int>(GetText().size());
  FSelStart = std::clamp(value, 0, length);
  FSelLength = 0;
  Quietly([&] { Select(InnerWidgetOf(*this), {FSelStart, 0}); });
}

void TCustomEdit::SetSelLength(int value) {
  int length = static_cast<int>(GetText().size());
  FSelStart = SelStart();
  FSelLength = std::clamp(value, 0, length - FSelStart);
  Quietly([&] { Select(InnerWidgetOf(*this), {FSelStart, FSelLength}); });
}

String TCustomEdit::SelText() const {
  return GetText().substr(static_cast<size_t>(SelStart()), static_cast<size_t>(SelLength()));
}

void TCustomEdit::SetSelText(const String& value) {
  String text = GetText();
  int start = SelStart();
  text.replace(static_cast<size_t>(start), static_cast<size_t>(SelLength()), value);
  const TLimitedEdit limited = LimitEdit(GetText(), text, start + static_cast<int>(value.size()), FMaxLength);
  SetText(Cased(limited.Text));
  SetSelStart(limited.Caret);
}

void TCustomEdit::SelectAll() {
  SetSelStart(0);
  SetSelLength(static_cast<int>(GetText().size()));
}

// A memo keeps its caret where it was; a click places the caret itself.
void TCustomEdit::DoEnter() {
  if (FAutoSelect && !dynamic_cast<TMemo*>(this) && !ControlState().Contains(csLButtonDown)) SelectAll();
  TWidgetControl::DoEnter();
}

// As the system's edit: typed characters and arrows stay in the edit instead
// of acting as accelerators or moving the focus.
void TCustomEdit::WMGetDlgCode(TMessage& message) {
  message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
}

void TCustomEdit::SetHideSelection(bool value) {
  FHideSelection = value;
  ApplyLook();
}

TUnfocusedSelection TCustomEdit::UnfocusedSelection() const { return FHideSelection ? usHidden : usHighlight; }

void TCustomEdit::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case WM_KILLFOCUS: {
      // The widget drops its selection with the focus; an edit keeps it.
      TSelection kept = SelectionOf(InnerWidgetOf(*this));
      TWidgetControl::Dispatch(message);
      Quietly([&] { Select(InnerWidgetOf(*this), kept); });
      return;
    }
    case EM_GETSEL: message.Result = MAKELPARAM(SelStart(), SelStart() + SelLength()); return;
    case EM_SETSEL: {
      int start = static_cast<int>(message.WParam);
      int end = static_cast<int>(message.LParam);
      if (end < 0) end = static_cast<int>(GetText().size());
      SetSelStart(start);
      SetSelLength(end - start);
      return;
    }
    case EM_LINEINDEX: {
      QWidget* inner = InnerWidgetOf(*this);
      message.Result = inner ? ShownLine(inner, static_cast<int>(message.WParam), -1).Start : -1;
      return;
    }
    case EM_LINELENGTH: {
      QWidget* inner = InnerWidgetOf(*this);
      message.Result = inner ? ShownLine(inner, -1, static_cast<int>(message.WParam)).Length : 0;
      return;
    }
    case EM_GETFIRSTVISIBLELINE: {
      QWidget* inner = InnerWidgetOf(*this);
      message.Result = inner ? FirstShownLine(inner) : 0;
      return;
    }
    case EM_REPLACESEL: SetSelText(reinterpret_cast<const char16_t*>(message.LParam)); return;
    default: TWidgetControl::Dispatch(message);
  }
}

// ---- TMemo ----

namespace {

// A line of a memo's text: where it starts, where its characters end and where the next starts.
struct TTextLine {
  size_t Start = 0;
  size_t End = 0;
  size_t Next = 0;
};

// The lines of a text with CR LF breaks; a break at the very end starts no line.
std::vector<TTextLine> LinesOf(const String& text) {
  std::vector<TTextLine> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find(kCrLf, start);
    if (end == String::npos) {
      lines.push_back({start, text.size(), text.size()});
      break;
    }
    lines.push_back({start, end, end + 2});
    start = end + 2;
  }
  return lines;
}

// How many lines LinesOf finds, without listing them.
int LineCountOf(const String& text) {
  const auto breaks = std::count(text.begin(), text.end(), u'\n');
  return static_cast<int>(breaks) + (text.empty() || text.ends_with(kCrLf) ? 0 : 1);
}

// What adding value as a last line appends to text: a line added after a last line without a
// break ends the text without one too.
String AddedLine(const String& text, const String& value) {
  return text.empty() || text.ends_with(kCrLf) ? WithCrLf(value) + kCrLf : kCrLf + WithCrLf(value);
}

}  // namespace

// The memo's Lines: each read and change goes to the memo's text. Within an update the changes
// collect in a copy, which the memo takes once at its end.
class TMemo::TMemoStrings : public TStrings {
 public:
  explicit TMemoStrings(TMemo& memo) : FMemo(memo) {}

  int Count() const override { return FHeld ? LineCountOf(FPending) : FMemo.LineCount(); }

  int Add(const String& value) override {
    const int index = Count();
    if (FHeld) FPending += AddedLine(FPending, value);
    else FMemo.AppendText(AddedLine(FMemo.HeldText(), value));
    return index;
  }

  String Get(int index) const override {
    const String text = Content();
    const std::vector<TTextLine> lines = LinesOf(text);
    if (!Within(index, lines)) return {};
    const TTextLine& line = lines[static_cast<size_t>(index)];
    return text.substr(line.Start, line.End - line.Start);
  }

  void Put(int index, const String& value) override {
    String text = Content();
    const std::vector<TTextLine> lines = LinesOf(text);
    if (!Within(index, lines)) return;
    const TTextLine& line = lines[static_cast<size_t>(index)];
    Store(text.replace(line.Start, line.End - line.Start, WithCrLf(value)));
  }

  void Clear() override { Store(u""); }

  void Delete(int index) override {
    String text = Content();
    const std::vector<TTextLine> lines = LinesOf(text);
    if (!Within(index, lines)) return;
    const TTextLine& line = lines[static_cast<size_t>(index)];
    Store(text.erase(line.Start, line.Next - line.Start));
  }

  // A text ending with a line break is written with a last empty line, and the lines read are
  // joined, so the text comes back as typed.
  void DefineProperties(TFiler& filer) override {
    filer.DefineProperty(
        u"Strings", [this](TReader& reader) { ReadText(reader); }, [this](TWriter& writer) { WriteText(writer); },
        !Content().empty());
  }

  void Insert(int index, const String& value) override {
    String text = Content();
    const std::vector<TTextLine> lines = LinesOf(text);
    if (index < 0 || index > static_cast<int>(lines.size())) return;
    if (index < static_cast<int>(lines.size()))
      text.insert(lines[static_cast<size_t>(index)].Start, WithCrLf(value) + kCrLf);
    else text += AddedLine(text, value);
    Store(text);
  }

 protected:
  void SetUpdateState(bool updating) override {
    FHeld = updating;
    if (updating) FPending = FMemo.Text();
    else FMemo.SetText(std::exchange(FPending, String()));
  }

 private:
  static bool Within(int index, const std::vector<TTextLine>& lines) {
    return index >= 0 && index < static_cast<int>(lines.size());
  }
  String Content() const { return FHeld ? FPending : FMemo.Text(); }
  void ReadText(TReader& reader) {
    String text;
    reader.ReadListBegin();
    for (bool first = true; !reader.EndOfList(); first = false) text += (first ? u"" : kCrLf) + reader.ReadString();
    reader.ReadListEnd();
    Store(text);
  }
  void WriteText(TWriter& writer) const {
    const String text = Content();
    writer.WriteListBegin();
    for (size_t start = 0;;) {
      const size_t end = text.find(kCrLf, start);
      writer.WriteString(text.substr(start, end == String::npos ? String::npos : end - start));
      if (end == String::npos) break;
      start = end + 2;
    }
    writer.WriteListEnd();
  }
  void Store(const String& text) {
    if (FHeld) FPending = text;
    else FMemo.SetText(text);
  }

  TMemo& FMemo;
  bool FHeld = false;
  String FPending;
};

TMemo::TMemo(TComponent* owner) : TCustomEdit(owner), FLines(std::make_unique<TMemoStrings>(*this)) {
  SetBounds(0, 0, 185, 89);
}

TMemo::~TMemo() = default;

void TMemo::BuildWidget() {
  auto* text = new QPlainTextEdit;
  UseMemoLayout(*text);
  EmbedWidget(*this, text);
  CutComposedText(*text, [this](const String& composed) { return ComposedKept(*this, composed); });
  QObject::connect(text, &QPlainTextEdit::textChanged, [this, text] {
    TWidgetBusy busy(*text);
    if (!Updating()) TextEdited(WithCrLf(FromQ(text->toPlainText())));
  });
}

void TMemo::UpdateWidget() {
  auto* text = InnerOf<QPlainTextEdit>(*this);
  if (!text) return;
  text->setReadOnly(ReadOnly());
  text->setLineWrapMode(FWordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  bool vertical = FScrollBars == ssVertical || FScrollBars == ssBoth;
  bool horizontal = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  text->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  text->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // The widget separates lines with LF. An added tail goes at the widget's end; a caret
  // elsewhere stays where it is. As text set in code, it is no step the person can undo.
  if (const String* appended = std::exchange(FAppended, nullptr)) {
    QTextDocument* document = text->document();
    document->setUndoRedoEnabled(false);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(ToQ(*appended).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    document->setUndoRedoEnabled(true);
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    return;
  }
  const QString wanted = ToQ(GetText()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
  if (text->toPlainText() != wanted) {
    text->setPlainText(wanted);
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
  }
}

void TMemo::SetText(const String& value) {
  FLineCount = -1;
  TCustomEdit::SetText(WithCrLf(value));
}

void TMemo::AppendText(const String& tail) {
  const String& text = HeldText();
  if (FLineCount >= 0) FLineCount += LineCountOf(tail) - (text.empty() || text.ends_with(kCrLf) ? 0 : 1);
  // The text's change reaches OnChange, which may free the memo.
  const TGuard<TMemo> self(this);
  FAppended = &tail;
  TScopeExit shown([&] {
    if (self) FAppended = nullptr;
  });
  AddToText(tail);
}

int TMemo::LineCount() const {
  if (FLineCount < 0) FLineCount = LineCountOf(HeldText());
  return FLineCount;
}

void TMemo::SetWordWrap(bool value) {
  FWordWrap = value;
  RefreshWidget();
}

void TMemo::SetScrollBars(TScrollStyle value) {
  FScrollBars = value;
  RefreshWidget();
}

void TMemo::WMGetDlgCode(TMessage& message) {
  TCustomEdit::WMGetDlgCode(message);
  if (FWantReturns) message.Result |= DLGC_WANTALLKEYS;
  if (FWantTabs) message.Result |= DLGC_WANTTAB;
}

KES_PUBLISHED_CPP(TCustomEdit) {}

KES_PUBLISHED_CPP(TEdit) {
  b.Property(u"AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect).Default(true);
  b.Property(u"CharCase", &TEdit::CharCase, &TEdit::SetCharCase).Default(ecNormal);
  b.Property(u"HideSelection", &TEdit::HideSelection, &TEdit::SetHideSelection).Default(true);
  b.Property(u"MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength).Default(0);
  b.Property(u"PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar).Default(0);
  b.Property(u"ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default(false);
  b.Property(u"Text", &TEdit::Text, &TEdit::SetTextProp);
  b.Property(u"OnChange", &TEdit::OnChange, &TEdit::OnChange);
}

KES_PUBLISHED_CPP(TMemo) {
  // The lines carry the text.
  b.Property(u"Caption", &TMemo::Caption, &TMemo::SetCaption).Stored(false);
  b.Property(u"HideSelection", &TMemo::HideSelection, &TMemo::SetHideSelection).Default(true);
  b.Property(u"Lines", &TMemo::Lines, &TMemo::SetLines);
  b.Property(u"MaxLength", &TMemo::MaxLength, &TMemo::SetMaxLength).Default(0);
  b.Property(u"ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly).Default(false);
  b.Property(u"ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars).Default(ssNone);
  b.Property(u"WantReturns", &TMemo::WantReturns, &TMemo::SetWantReturns).Default(true);
  b.Property(u"WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs).Default(false);
  b.Property(u"WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap).Default(true);
  b.Property(u"OnChange", &TMemo::OnChange, &TMemo::OnChange);
}
