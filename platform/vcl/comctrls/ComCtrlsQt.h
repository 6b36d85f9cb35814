#pragma once
// Private: pictures of image lists for the widgets.
#include <QIcon>

#include "platform/vcl/graphics/GraphicsImageList.h"

// The image at index as an icon; a null icon without a list or image.
QIcon ImageListIcon(TCustomImageList* images, int index);
