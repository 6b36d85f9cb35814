#pragma once
// The published block of a class, written in the class's .cpp file:
//
//   class TButton : public TComponent {   // Button.h
//     KES_CLASS(TButton, TComponent)
//    public:
//     ...
//   };
//
//   KES_PUBLISHED_CPP(TButton) {          // Button.cpp
//     b.Property(u"Caption", &TButton::Caption, &TButton::SetCaption);
//     b.Property(u"Width", &TButton::Width, &TButton::SetWidth).Default(75);
//     b.Property(u"OnClick", &TButton::OnClick, &TButton::OnClick);
//   }
//
// The table is compiled once, not by every file that includes the header.
#include "platform/classes/TypInfo.h"

#define KES_PUBLISHED_CPP(Class)                                                  \
  const TClassInfo& Class::StaticClassInfo() {                                    \
    static const TClassInfo info = [] {                                           \
      TClassBuilder<Class> builder(#Class, &Inherited::StaticClassInfo());        \
      Publish(builder);                                                           \
      return builder.Build();                                                     \
    }();                                                                          \
    return info;                                                                  \
  }                                                                               \
  void Class::Publish([[maybe_unused]] TClassBuilder<Class>& b)
