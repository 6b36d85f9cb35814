/*
 * Gives the shared settings object its single definition, with the header's defaults.
 */
#include "platform/rtl/FormatSettings.h"

TFormatSettings FormatSettings;
