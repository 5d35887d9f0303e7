#pragma once
// Connects the song tools to the program: their dialogs on the song
// document, the Edit menu's entries (range and track tools, fade out, song
// longer and shorter, undo), File > New, and the position slider's popup
// that takes range positions from the play position.
namespace vlx {

class AppContext;
class TMainForm;

// Called once by the main window after its Edit menu, mixer and transport exist.
void WireTools(AppContext& ctx, TMainForm& main);

}  // namespace vlx
