#include "platform/dir_listing.h"
