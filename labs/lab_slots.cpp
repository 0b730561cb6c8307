/*
 * Defines the two slot tables that the whole process shares.
 */
#include "labs/lab_slots.h"

CurrentLabTable labs_current_data_array;
PreviousLabTable labs_previous_data_array;
