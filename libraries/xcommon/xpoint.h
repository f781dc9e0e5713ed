// XPoint lives beside XRect.
#pragma once

#include "xrect.h"
