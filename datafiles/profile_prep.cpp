#include "datafiles/profile_prep.h"
