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

}  // namespace

void InstallApplicationHooks() { SetApplicationExceptionHooks({HandleApplicationException, ShowApplicationException}); }

void RemoveApplicationHooks() { SetApplicationExceptionHooks({}); }

void UseKovCatchingVcl() {
  UseKovCatching();
  InstallDeliveryServices();
  AddArmExtension({InstallApplicationHooks, RemoveApplicationHooks});
}
