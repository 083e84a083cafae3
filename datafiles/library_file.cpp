#include "datafiles/library_file.h"
