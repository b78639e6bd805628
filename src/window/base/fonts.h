#pragma once
// The one face every text of the program is drawn in.
#include "form_definition.h"
#include "win32_handles.h"

#include <array>
#include <string>
#include <string_view>

namespace panyura::window::base {

using play::designedFace;
using play::substituteFaces;

// Returns whether a font family of that name is installed. Why the system's
// font list is asked: CreateFontW would quietly give some other face instead.
bool isFontInstalled(std::wstring_view face);

// Returns the designed face, else the first installed substitute, else the
// face of the default GUI font. The window and the stamp both use it.
std::wstring chooseFontFace();

// Returns a Shift-JIS font of that face as CreateFontIndirectW takes it. The
// height is LOGFONT's (negative: character height without internal leading).
LOGFONTW fontDescription(std::wstring_view face, int height, int weight, BYTE quality = DEFAULT_QUALITY);

// Returns the font that fontDescription describes.
win32::Font createFont(std::wstring_view face, int height, int weight);

// Returns the height of the text "0" in that font on the screen.
int measureTextHeight(HFONT font);

int screenDpi();

}  // namespace panyura::window::base
