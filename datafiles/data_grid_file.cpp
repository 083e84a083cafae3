#include "datafiles/data_grid_file.h"
