#pragma once
#include <QMainWindow>

namespace vlx {

// The main window: the hub every other window is opened from.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
};

}  // namespace vlx
