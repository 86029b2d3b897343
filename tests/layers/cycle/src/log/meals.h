#pragma once
#include "log/days.h"
