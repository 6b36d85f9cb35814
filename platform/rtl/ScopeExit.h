#pragma once
// TScopeExit runs a clean-up when its scope ends, normally or by an exception,
// so the clean-up is written once:
//   BeginUpdate();
//   TScopeExit endUpdate([this] { EndUpdate(); });
#include <exception>
#include <utility>

template <class Action>
class TScopeExit {
 public:
  explicit TScopeExit(Action action) : FAction(std::move(action)) {}
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;

  // A failing clean-up is reported when the scope ended normally; while an
  // exception is already leaving the scope, that exception is the one callers see.
  ~TScopeExit() noexcept(false) {
    if (std::uncaught_exceptions() == FUnwinding) {
      FAction();
      return;
    }
    try {
      FAction();
    } catch (...) {
    }
  }

 private:
  Action FAction;
  int FUnwinding = std::uncaught_exceptions();
};
