// Precompiled for the test programs: GoogleTest and GoogleMock over the window headers.
#pragma once
#include "ui.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
