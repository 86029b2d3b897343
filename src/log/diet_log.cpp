/*
 * Defines the shared log state, which starts untitled, unmodified and with both dates 0.
 */
#include "log/diet_log.h"

DietLog dietLog;
