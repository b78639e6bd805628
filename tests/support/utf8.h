#pragma once
// UTF-8 of a wide text, for test messages and comparisons.
#include "text.h"

namespace test_support {

using panyura::text::utf8;

}  // namespace test_support
