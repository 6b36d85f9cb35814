#pragma once
// Private: pictures of image lists for the widgets.
#include <QIcon>

#include "platform/vcl/graphics/GraphicsImageList.h"

// The image at index as an icon, with the image at overlay drawn over it when
// given; a null icon without a list or image.
QIcon ImageListIcon(TCustomImageList* images, int index, int overlay = -1);

// Makes value the image list a window draws with (held), kept under free
// notification of control; returns the list it replaces.
TCustomImageList* SwapWindowImages(TComponent& control, TCustomImageList*& held, TCustomImageList* value);
