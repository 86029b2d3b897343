#include "screen/widget.h"
