#include "Suchoptionen.h"

SuchoptionenTyp Suchoptionen;
