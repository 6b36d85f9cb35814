#pragma once
// TPersistent: the base of every object that can be assigned and streamed.
#include <functional>
#include <utility>
#include <vector>

#include "platform/rtl/RtlTypes.h"

class TStream;
class TReader;
class TWriter;
class TPersistent;
struct TClassInfo;

using TReaderProc = std::function<void(TReader&)>;
using TWriterProc = std::function<void(TWriter&)>;
using TStreamProc = std::function<void(TStream&)>;

// What DefineProperties talks to: the reader or the writer of a component stream.
class TFiler {
 public:
  virtual ~TFiler() = default;
  // A property stored by the object's own code; hasData says whether a writer stores it.
  virtual void DefineProperty(const String& name, TReaderProc readData, TWriterProc writeData, bool hasData) = 0;
  // A byte block stored as a 32-bit length and the bytes.
  virtual void DefineBinaryProperty(const String& name, TStreamProc readData, TStreamProc writeData, bool hasData) = 0;
  // The object this one is compared with when deciding what to store (none here: nullptr).
  virtual TPersistent* Ancestor() const { return nullptr; }
};

// A published event's value: the object whose published method is bound, and its name.
struct TMethod {
  TPersistent* Data = nullptr;
  String Name;
  bool operator==(const TMethod&) const = default;
};

class TPersistent {
 public:
  virtual ~TPersistent() = default;
  // Copies source into this object; the fallback asks source to AssignTo this object,
  // and raises EConvertError "Cannot assign a %s to a %s" when neither knows how.
  virtual void Assign(const TPersistent& source);
  virtual String GetNamePath() const;
  // The published class name, or the C++ name for a class that publishes nothing itself.
  virtual String ClassName() const;
  // The run-time type information of the most derived class that publishes its part.
  static const TClassInfo& StaticClassInfo();
  virtual const TClassInfo* ClassInfo() const { return &StaticClassInfo(); }

  // Events bound by name, on a component or on a record it publishes: which
  // published method each event property holds, so a writer can name it again.
  TMethod BoundMethod(const String& propName) const;
  void SetBoundMethod(const String& propName, const TMethod& method);

 protected:
  virtual void AssignTo(TPersistent& dest) const;
  virtual void DefineProperties(TFiler& filer);
  virtual TPersistent* GetOwner() const { return nullptr; }
  // Clears the bindings to methods of an object that goes away.
  void ForgetBindingsTo(const TPersistent* data);

  friend class TReader;
  friend class TWriter;

 private:
  std::vector<std::pair<String, TMethod>> FBoundMethods;
};
