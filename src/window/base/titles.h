#pragma once
#include "form_definition.h"

namespace panyura::window::base {

using play::applicationTitle;
using play::mainWindowCaption;

// The same id as the icon's in resources/panyura.rc.
inline constexpr int iconResourceId = 1;

}  // namespace panyura::window::base
