#pragma once

#include "backend/temp_folder.h"

namespace Tavimor::Testing {
using Sandbox::TempFolder;
}
