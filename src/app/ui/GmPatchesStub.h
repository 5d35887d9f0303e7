#pragma once
// The General MIDI sound browser, as far as it exists yet: a window of its
// own that the song loader makes sure of for every route playing General
// MIDI. Its list and name queries come with the sound browsers.
#include <QWidget>

namespace vlx {

class AppContext;

class TGMPatches : public QWidget {
    Q_OBJECT
public:
    explicit TGMPatches(AppContext& ctx, QWidget* parent = nullptr);
};

}  // namespace vlx
