#pragma once
// TPersistent: the base of every object that can be assigned and streamed.
#include <functional>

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

 protected:
  virtual void AssignTo(TPersistent& dest) const;
  virtual void DefineProperties(TFiler& filer);
  virtual TPersistent* GetOwner() const { return nullptr; }

  friend class TReader;
  friend class TWriter;
};
