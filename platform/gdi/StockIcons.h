#pragma once
// The system's stock icons (application, hand, question, exclamation,
// asterisk), drawn here since no icon theme of the system is read.
#include "platform/gdi/GdiTypes.h"

constexpr int IDI_APPLICATION = 32512;
constexpr int IDI_HAND = 32513;
constexpr int IDI_QUESTION = 32514;
constexpr int IDI_EXCLAMATION = 32515;
constexpr int IDI_ASTERISK = 32516;

// A new icon of that number at size x size pixels, which the caller
// destroys. Unknown numbers and sizes below 1 give none.
HICON LoadStockIcon(int id, int size);
