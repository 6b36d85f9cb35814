#pragma once
// The class library's graphics: colours, fonts, pens, brushes, the canvas and pictures.
#include "platform/vcl/graphics/GraphicsCanvas.h"
#include "platform/vcl/graphics/GraphicsColors.h"
#include "platform/vcl/graphics/GraphicsPictures.h"
#include "platform/vcl/graphics/GraphicsTools.h"
