#pragma once
// The named pieces of a bug report: an ordered list of name/content pairs
// (header lines, sections, additional fields, the assistant's form cache) and
// the list of extra files sent with a report. Both are thread-safe and can
// write themselves back into a settings property when they change.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/rtl/RtlTypes.h"

// What a list tells the object whose report it belongs to.
class TReportOwner {
 public:
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void SetModified() = 0;

 protected:
  ~TReportOwner() = default;
};

// What a list writes itself back into ("AddFields", "AddAttachs").
class TListSettings {
 public:
  virtual bool SetPropStr(std::string_view name, const String& value) = 0;

 protected:
  ~TListSettings() = default;
};

class TIKEFields {
 public:
  // Lock brackets the owner's update, so a burst of changes under one outer
  // Lock reaches the owner's listeners once.
  void Lock();
  void Unlock();
  int32_t GetItemCount();
  String GetItem(int32_t index);  // "" outside the list
  void SetItem(int32_t index, const String& name);
  int32_t FindItem(const String& name);  // -1 when absent; case ignored below 256
  String GetContent(const String& name);
  // Trims the content; an empty content deletes the name.
  void SetContent(const String& name, const String& content);
  void Add(const String& name, const String& content) { SetContent(name, content); }
  void Insert(int32_t index, const String& name, const String& content);
  void Delete(int32_t index);
  void Delete(const String& name);
  std::shared_ptr<TIKEFields> Clone();

  void ClearExcParent();
  void ClearMesParent();
  void SetExcParent(TReportOwner* owner);
  void SetMesParent(TListSettings* settings);
  void SetAddIndex(int32_t index);
  int32_t AddIndex();
  void AcceptData();

 private:
  struct TField {
    String name;
    String content;
  };
  void InsertLocked(int32_t index, const String& name, const String& content);
  void DeleteLocked(int32_t index);
  void Modified();

  TReportOwner* FExcParent = nullptr;
  TListSettings* FMesParent = nullptr;
  std::vector<TField> FItems;  // capacity managed as the list grows: 16, then by half
  int32_t FAddIndex = 0;
  bool FAcceptData = false;
  std::recursive_mutex FSection;
};
using IKEFields = std::shared_ptr<TIKEFields>;

struct TAttachment {
  String sourceFile;
  String sendAs;
  String zipName;
  String fieldName;
};

class TIKEAttachments {
 public:
  void Lock() { FSection.lock(); }
  void Unlock() { FSection.unlock(); }
  int32_t GetItemCount();
  bool GetItem(int32_t index, TAttachment& item);
  // Nothing for an empty file; empty names are made from the file's name.
  void Add(const String& sourceFile, const String& sendAs = {}, const String& zipName = {},
           const String& fieldName = {});
  bool Delete(const String& sourceFile);
  void Clear();
  std::shared_ptr<TIKEAttachments> Clone();
  void SetParent(TListSettings* settings);
  void ClearParent();

 private:
  void Modified();

  TListSettings* FParent = nullptr;
  std::vector<TAttachment> FItems;
  std::recursive_mutex FSection;
};
using IKEAttachments = std::shared_ptr<TIKEAttachments>;

// Lock for the scope of a block.
template <class TList>
class TListLock {
 public:
  explicit TListLock(TList& list) : FList(list) { FList.Lock(); }
  ~TListLock() { FList.Unlock(); }
  TListLock(const TListLock&) = delete;
  TListLock& operator=(const TListLock&) = delete;

 private:
  TList& FList;
};
