#include "crashreport/vcl/kovVclHooks.h"

#include <cstring>

#include "crashreport/catching/kovCatching.h"
#include "crashreport/catching/kovHandling.h"
#include "crashreport/vcl/kovVclDelivery.h"
#include "platform/vcl/controls/Windowing.h"
#include "platform/vcl/forms/Application.h"
#include "platform/win/MessageLoop.h"

namespace {

bool HandleApplicationException(TPersistent* sender) {
  if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
  THandleArgs args;
  args.exceptObject = std::current_exception();
  args.relatedObject = sender;
  args.source = esApplicationHandleException;
  HandleException(std::move(args));
  return true;
}

// The exception in flight when it is the one shown, else a copy of it.
std::exception_ptr ObjectOf(const Exception& error) {
  const std::exception_ptr current = std::current_exception();
  const void* thrown = nullptr;
  std::memcpy(&thrown, &current, sizeof thrown);
  return thrown == &error ? current : std::make_exception_ptr(error);
}

bool ShowApplicationException(const Exception& error) {
  THandleArgs args;
  args.exceptObject = ObjectOf(error);
  args.source = esApplicationShowException;
  HandleException(std::move(args));
  return true;
}

// The class library's part of the machinery: the application's exception
// paths and the library's dialogs and clipboard.
void ArmClassLibraryParts() {
  InstallDeliveryServices();
  InstallApplicationHooks();
}

constexpr TArmRoutines kClassLibraryParts{ArmClassLibraryParts, RemoveApplicationHooks};

}  // namespace

void InstallApplicationHooks() { SetApplicationExceptionHooks({HandleApplicationException, ShowApplicationException}); }

void RemoveApplicationHooks() { SetApplicationExceptionHooks({}); }

void UseKovCatchingVcl() {
  UseKovCatching();
  InstallDeliveryServices();
  AddArmExtension(kClassLibraryParts);
}

// A program linked with the class-library half has an application object: the
// unit header's start takes its exceptions too. The library's link options pull
// this object in.
extern "C" {
extern const bool kovCatchingVclLinked;
const bool kovCatchingVclLinked = (AddArmExtension(kClassLibraryParts), true);
}
