/*
 * Holds one instance per thread; a new thread starts with defaults.
 */
#include "Suchoptionen.h"

thread_local SuchoptionenTyp Suchoptionen;
