#pragma once
#include "form_definition.h"

namespace panyura::window::base {

using play::applicationTitle;
using play::mainWindowCaption;

// The id of the icon in the program's resources.
inline constexpr int iconResourceId = 1;

}  // namespace panyura::window::base
