/*
 * Keeps two ordered lists, named fields and attached files, and passes changes to their entries on
 * to the objects set as parents. Methods that read or change entries lock the list first, which
 * for fields also opens an update at the owner, and call Modified while the lock is still held.
 * Modified rewrites the whole list as one settings string and, for fields, marks the owner
 * modified. The locks have to be recursive, because methods call one another and callers such as
 * FieldPairs hold one around several calls.
 */
#include "crashreport/core/kovFields.h"
#include "crashreport/core/kovFieldPairs.h"

#include <algorithm>

#include "crashreport/foundation/kovStrings.h"

namespace {

// Grows as the report lists always have: 16 entries, then by half.
template <class T>
void MakeRoom(std::vector<T>& items) {
  // Acts only on a full list, so the requested capacity goes 16, 24, 36 as entries are added.
  if (items.size() < items.capacity()) return;
  items.reserve(items.empty() ? 16 : items.size() * 3 / 2);
}

String NamePart(const String& path, char16_t separator) {
  const size_t at = path.rfind(separator);
  // With a backslash as separator "C:\logs\run.txt" gives "run.txt"; a path without the separator
  // comes back whole.
  return at == String::npos ? path : path.substr(at + 1);
}

String WithoutExtension(const String& name) {
  const size_t dot = name.rfind(u'.');
  // Only the last extension goes: "a.tar.gz" becomes "a.tar".
  return dot == String::npos ? name : name.substr(0, dot);
}

}  // namespace

void TIKEFields::Lock() {
  // The owner's update encloses the section: it begins before the section is taken and, in Unlock,
  // ends after this hold is released.
  if (FExcParent) FExcParent->BeginUpdate();
  FSection.lock();
}

void TIKEFields::Unlock() {
  FSection.unlock();
  if (FExcParent) FExcParent->EndUpdate();
}

int32_t TIKEFields::GetItemCount() {
  TListLock lock(*this);
  return int32_t(FItems.size());
}

String TIKEFields::GetItem(int32_t index) {
  TListLock lock(*this);
  if (index < 0 || index >= int32_t(FItems.size())) return {};
  return FItems[size_t(index)].name;
}

void TIKEFields::SetItem(int32_t index, const String& name) {
  TListLock lock(*this);
  if (index < 0 || index >= int32_t(FItems.size()) || FItems[size_t(index)].name == name) return;
  FItems[size_t(index)].name = name;
  Modified();
}

int32_t TIKEFields::FindItem(const String& name) {
  TListLock lock(*this);
  for (size_t i = 0; i < FItems.size(); ++i)
    if (EqualsNoCaseW(FItems[i].name, name)) return int32_t(i);
  return -1;
}

String TIKEFields::GetContent(const String& name) {
  TListLock lock(*this);
  // FindItem takes the lock again; the outer hold keeps the index valid until the content is read.
  const int32_t index = FindItem(name);
  return index < 0 ? String() : FItems[size_t(index)].content;
}

void TIKEFields::SetContent(const String& name, const String& content) {
  if (!FAcceptData) return;
  const String trimmed = BlanksTrimmedW(content);
  if (trimmed.empty()) {
    Delete(name);
    return;
  }
  TListLock lock(*this);
  const int32_t index = FindItem(name);
  if (index < 0) {
    // A new field goes to FAddIndex when that is at least 1, else to the end.
    InsertLocked(FAddIndex >= 1 ? FAddIndex : int32_t(FItems.size()), name, trimmed);
    return;
  }
  TField& field = FItems[size_t(index)];
  // FindItem ignores case, so a new spelling of the name is a change even when the content is the
  // same.
  if (field.content == trimmed && field.name == name) return;
  field.name = name;
  field.content = trimmed;
  Modified();
}

void TIKEFields::Insert(int32_t index, const String& name, const String& content) {
  const String trimmed = BlanksTrimmedW(content);
  if (trimmed.empty() || !FAcceptData) return;
  TListLock lock(*this);
  InsertLocked(index, name, trimmed);
}

void TIKEFields::InsertLocked(int32_t index, const String& name, const String& content) {
  index = std::clamp(index, 0, int32_t(FItems.size()));
  const int32_t existing = FindItem(name);
  // A name stands once, so an insert moves an existing field. With A, B, C, inserting A at 3
  // erases entry 0, which shifts the target to 2 and gives B, C, A.
  if (existing >= 0) {
    if (existing == index && FItems[size_t(index)].content == content) return;
    DeleteLocked(existing);
    if (existing < index) --index;
  }
  MakeRoom(FItems);
  FItems.insert(FItems.begin() + index, TField{name, content});
  // The add position moves past an entry inserted at or before it. With FAddIndex 2, the first new
  // field lands at 2 and the next at 3, so added fields keep their order.
  if (FAddIndex >= 1 && FAddIndex >= index) ++FAddIndex;
  Modified();
}

void TIKEFields::Delete(int32_t index) {
  TListLock lock(*this);
  DeleteLocked(index);
}

void TIKEFields::DeleteLocked(int32_t index) {
  if (index < 0 || index >= int32_t(FItems.size())) return;
  FItems.erase(FItems.begin() + index);
  // An entry removed before the add position pulls it back by one, so it still points between the
  // same neighbours.
  if (FAddIndex >= 1 && FAddIndex > index) --FAddIndex;
  Modified();
}

void TIKEFields::Delete(const String& name) {
  TListLock lock(*this);
  // An absent name gives -1, which DeleteLocked ignores.
  DeleteLocked(FindItem(name));
}

std::shared_ptr<TIKEFields> TIKEFields::Clone() {
  auto copy = std::make_shared<TIKEFields>();
  // Without this the copy would drop everything added below. The copy has no parents, so filling
  // it notifies nobody, and the add position is not carried over.
  copy->AcceptData();
  TListLock lock(*this);
  for (const TField& field : FItems) copy->Add(field.name, field.content);
  return copy;
}

void TIKEFields::ClearExcParent() {
  std::lock_guard lock(FSection);
  FExcParent = nullptr;
}

void TIKEFields::ClearMesParent() {
  std::lock_guard lock(FSection);
  FMesParent = nullptr;
}

void TIKEFields::SetExcParent(TReportOwner* owner) {
  // Takes FSection directly: a TListLock would send BeginUpdate to the old owner and EndUpdate to
  // the new one.
  std::lock_guard lock(FSection);
  FExcParent = owner;
}

void TIKEFields::SetMesParent(TListSettings* settings) {
  std::lock_guard lock(FSection);
  FMesParent = settings;
}

void TIKEFields::SetAddIndex(int32_t index) {
  std::lock_guard lock(FSection);
  FAddIndex = index;
}

int32_t TIKEFields::AddIndex() {
  std::lock_guard lock(FSection);
  return FAddIndex;
}

// Until this is called, SetContent and Insert discard what they are given.
void TIKEFields::AcceptData() { FAcceptData = true; }

void TIKEFields::Modified() {
  if (FMesParent) {
    String text;
    // Two fields a and b with contents 1 and 2 are written as "a=1|b=2".
    for (size_t i = 0; i < FItems.size(); ++i) text += (i ? u"|" : u"") + FItems[i].name + u"=" + FItems[i].content;
    FMesParent->SetPropStr("AddFields", text);
  }
  if (FExcParent) FExcParent->SetModified();
}

int32_t TIKEAttachments::GetItemCount() {
  TListLock lock(*this);
  return int32_t(FItems.size());
}

bool TIKEAttachments::GetItem(int32_t index, TAttachment& item) {
  TListLock lock(*this);
  if (index < 0 || index >= int32_t(FItems.size())) return false;
  item = FItems[size_t(index)];
  return true;
}

void TIKEAttachments::Add(const String& sourceFile, const String& sendAs, const String& zipName,
                          const String& fieldName) {
  if (sourceFile.empty()) return;
  TAttachment item{sourceFile, sendAs.empty() ? NamePart(sourceFile, u'\\') : sendAs, zipName, fieldName};
  // The field name comes from the name sent, not from the source: "C:\logs\run.txt" sent as
  // "out.log" gets the field name "out".
  if (item.fieldName.empty()) item.fieldName = WithoutExtension(item.sendAs);
  TListLock lock(*this);
  MakeRoom(FItems);
  FItems.push_back(std::move(item));
  Modified();
}

bool TIKEAttachments::Delete(const String& sourceFile) {
  TListLock lock(*this);
  // Add accepts the same file twice, and one call here removes just the first match.
  for (auto item = FItems.begin(); item != FItems.end(); ++item) {
    if (!EqualsNoCaseW(item->sourceFile, sourceFile)) continue;
    FItems.erase(item);
    Modified();
    return true;
  }
  return false;
}

void TIKEAttachments::Clear() {
  TListLock lock(*this);
  if (FItems.empty()) return;
  FItems.clear();
  Modified();
}

std::shared_ptr<TIKEAttachments> TIKEAttachments::Clone() {
  auto copy = std::make_shared<TIKEAttachments>();
  TListLock lock(*this);
  for (const TAttachment& item : FItems) copy->Add(item.sourceFile, item.sendAs, item.zipName, item.fieldName);
  return copy;
}

void TIKEAttachments::SetParent(TListSettings* settings) {
  TListLock lock(*this);
  FParent = settings;
}

void TIKEAttachments::ClearParent() { SetParent(nullptr); }

void TIKEAttachments::Modified() {
  if (!FParent) return;
  String text;
  for (size_t i = 0; i < FItems.size(); ++i)
    text += (i ? u"|" : u"") + FItems[i].sourceFile + u">" + FItems[i].sendAs + u">" + FItems[i].zipName + u">" +
            FItems[i].fieldName;
  FParent->SetPropStr("AddAttachs", text);
}

std::vector<std::pair<String, String>> FieldPairs(TIKEFields& fields) {
  // Held over the whole loop, so the count, names and contents belong to one state of the list.
  TListLock lock(fields);
  std::vector<std::pair<String, String>> pairs;
  for (int32_t i = 0; i < fields.GetItemCount(); ++i) {
    const String name = fields.GetItem(i);
    pairs.emplace_back(name, fields.GetContent(name));
  }
  return pairs;
}
