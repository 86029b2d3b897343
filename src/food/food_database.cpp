#include "food/food_database.h"

FoodDatabase foodDatabase;
