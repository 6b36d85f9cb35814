#pragma once
// Format: "%" [index ":"] ["-"] [width] ["." precision] type, with the types
// d u x X e f g n m p s; index, width and precision may be "*" (taken from the arguments).
#include <cstdint>
#include <initializer_list>
#include <span>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/RtlTypes.h"

enum TVarType : uint8_t { vtInteger, vtInt64, vtExtended, vtUnicodeString, vtPointer };

// One argument of Format.
class TVarRec {
 public:
  TVarRec(int value) : FType(vtInteger), FInteger(value) {}
  TVarRec(unsigned value) : FType(vtInt64), FInteger(value) {}
  TVarRec(long value) : FType(vtInt64), FInteger(value) {}
  TVarRec(unsigned long value) : FType(vtInt64), FInteger(static_cast<int64_t>(value)) {}
  TVarRec(long long value) : FType(vtInt64), FInteger(value) {}
  TVarRec(unsigned long long value) : FType(vtInt64), FInteger(static_cast<int64_t>(value)) {}
  TVarRec(double value) : FType(vtExtended), FFloat(value) {}
  TVarRec(WideChar value) : FType(vtUnicodeString), FString(1, value) {}
  TVarRec(String value) : FType(vtUnicodeString), FString(std::move(value)) {}
  TVarRec(const char16_t* value) : FType(vtUnicodeString), FString(value) {}
  TVarRec(const void* value) : FType(vtPointer), FPointer(value) {}

  TVarType Type() const { return FType; }
  int64_t Integer() const { return FInteger; }
  double Float() const { return FFloat; }
  const String& Text() const { return FString; }
  const void* Pointer() const { return FPointer; }

 private:
  TVarType FType;
  int64_t FInteger = 0;
  double FFloat = 0;
  String FString;
  const void* FPointer = nullptr;
};

// A bad specifier or an argument of the wrong kind raises EConvertError
// "Format '%s' invalid or incompatible with argument"; too few arguments
// "No argument for format '%s'".
String Format(const String& format, std::span<const TVarRec> args, const TFormatSettings& settings = FormatSettings);
String Format(const String& format, std::initializer_list<TVarRec> args,
              const TFormatSettings& settings = FormatSettings);
