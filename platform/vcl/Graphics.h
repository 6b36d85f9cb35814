#pragma once
// The class library's graphics: colours, fonts, pens, brushes, the canvas and pictures.
#include "platform/vcl/GraphicsCanvas.h"
#include "platform/vcl/GraphicsColors.h"
#include "platform/vcl/GraphicsPictures.h"
#include "platform/vcl/GraphicsTools.h"
