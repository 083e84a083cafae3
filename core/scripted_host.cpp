#include "core/scripted_host.h"
