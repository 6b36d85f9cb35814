#pragma once
// What the pager asks of the pieces that sit above it: its quick access toolbar
// and the ribbon-style window it lies on. Each implements its interface; the
// pager finds them among its children and as its parent.
#include "graphics/VadStyleIF.h"
#include "platform/rtl/RtlTypes.h"

namespace vad_toolbar {

class TAppColor;

class IVadPagerQuickAccess {
 public:
  virtual ~IVadPagerQuickAccess() = default;
  // In full size the bar is a band below the pages; otherwise it sits in the caption band.
  virtual bool FullSize() const = 0;
  virtual void SetFullSize(bool value) = 0;
  virtual void Relayout() = 0;
  // The pager was resized: the bar takes its size and lets overflowing controls go again.
  virtual void FollowPagerSize() = 0;
  virtual void StylerChanged(int kind) = 0;
  virtual void SetColorTones(const TColorTones& tones) = 0;
  virtual void ShowKeyTips() = 0;
  virtual void HideKeyTips() = 0;
  // Offers typed key-tip text: true when a button's tip matched it and was clicked; else
  // `count` grows by the tips it begins and the others are hidden.
  virtual bool ProcessKeyTip(const String& text, int& count) = 0;
};

class IVadPagerForm {
 public:
  virtual ~IVadPagerForm() = default;
  // Tones set while the window was loading wait until it is done.
  virtual bool ApplyingFlatLook() const = 0;
  // The pager's tones, handed on; `app` set for the Office 2013 and 2016 looks.
  virtual void TakePagerTones(const TColorTones& tones, const TAppColor* app) = 0;
  virtual void LeaveTones() = 0;
  // A window narrower than its pager's full width shows the pager's caption only.
  virtual void FitPagerToWidth() = 0;
};

}  // namespace vad_toolbar
