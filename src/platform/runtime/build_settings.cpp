#include "platform/runtime/build_settings.h"
