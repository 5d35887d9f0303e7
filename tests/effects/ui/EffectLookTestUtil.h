#pragma once
// For the pictures of the effect editors: the checks a picture cannot make
// by itself.
#include <QLabel>
#include <QList>
#include <QRect>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace effecttest {

// Every shown label lies inside the window and is wide enough for its text;
// no two of the labels `isRow` picks overlap.
inline void checkLabelsFit(QWidget& w, const std::function<bool(const QLabel*)>& isRow)
{
    QList<QRect> rows;
    for (QLabel* l : w.findChildren<QLabel*>()) {
        if (!l->isVisibleTo(&w)) continue;
        const QRect r(l->mapTo(&w, QPoint(0, 0)), l->size());
        EXPECT_TRUE(w.rect().contains(r)) << l->objectName().toStdString();
        const int need = l->fontMetrics().horizontalAdvance(l->text());
        EXPECT_LE(need, l->width()) << l->objectName().toStdString() << " \"" << l->text().toStdString() << "\"";
        if (isRow(l)) rows << r;
    }
    for (int i = 0; i < rows.size(); ++i)
        for (int j = i + 1; j < rows.size(); ++j)
            EXPECT_FALSE(rows[i].intersects(rows[j])) << i << " " << j;
}

}  // namespace effecttest
