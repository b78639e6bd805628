#pragma once
// The look of one game button, drawn by the program itself rather than in
// the style of the desktop theme.
#include <windows.h>

namespace panyura::window::buttons {

// Draws the button of a WM_DRAWITEM into its DC: a raised frame, or while
// pressed (ODS_SELECTED) a flat face with the caption one pixel right and
// down; `outlined` adds the one-pixel outline of the focused look, `dotted`
// its dotted focus rectangle. The caption is the button's window text in its font.
void drawGameButton(const DRAWITEMSTRUCT& item, bool outlined, bool dotted) noexcept;

}  // namespace panyura::window::buttons
