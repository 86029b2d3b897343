#include "log/meals.h"
