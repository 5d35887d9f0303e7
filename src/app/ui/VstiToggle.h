#pragma once
// The main window's "VSTi" label beside the strips and the Settings item
// "VST instruments": each opens the VST instruments window, or closes it when
// it is open. The label is red while VST instruments play.
class QLabel;
class QWidget;

namespace vlx {

class TMainForm;

// Makes the label and connects it and the Settings item.
QLabel* CreateVstiLabel(TMainForm& main);
// Opens the VST window in front of the main window, or closes it when shown.
void ToggleVstWindow(TMainForm& main);
// The label's colour: red while instruments are loaded, else its usual one.
void ShowVstiLoaded(TMainForm& main, bool loaded);
// File › Audio Production stays disabled: the audio files come from the
// export items beside it, which its hint names.
void MarkAudioProduction(TMainForm& main);
// A new VST window: its messages go to the main window's message boxes and
// its switch colours the label.
void ConnectVstWindow(TMainForm& main, QWidget* vstWindow);

}  // namespace vlx
