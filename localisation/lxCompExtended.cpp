#include "localisation/lxComp.h"
