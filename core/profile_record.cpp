#include "core/profile_record.h"
