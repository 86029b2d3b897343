/*
 * Defines the one settings object, which starts with the default values.
 */
#include "screen/user_settings.h"

Settings settings;
