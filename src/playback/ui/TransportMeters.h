#pragma once
// Sixteen level meters, one per mixer strip, drawn as bars 0..127.
#include <QWidget>

#include <array>

namespace vlx {

class TLevelMeters : public QWidget {
    Q_OBJECT
public:
    explicit TLevelMeters(QWidget* parent = nullptr);
    void setLevel(int strip, int level);
    int level(int strip) const { return strip >= 0 && strip < 16 ? m_levels[size_t(strip)] : 0; }
    void clear();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::array<int, 16> m_levels{};
};

}  // namespace vlx
