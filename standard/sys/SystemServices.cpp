/*
 * Two sound entry points with empty bodies; calling either does nothing.
 */
#include "standard/sys/SystemServices.h"

void sound_update() {}

void sound_term() {}
