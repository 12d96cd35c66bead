// Precompiled for the test programs without widgets.
#pragma once

#include "core.h"

#include <gtest/gtest.h>
