// Precompiled for the test programs with widgets.
#pragma once

#include "widgets.h"

#include <gtest/gtest.h>
