#pragma once

#include <QFrame>

class QLabel;

namespace tieba {

// A status bar of two parts side by side, of fixed widths, as the window's bottom line.
class StatusStrip final : public QFrame {
    Q_OBJECT
public:
    StatusStrip(QWidget* parent, int part0Width, int part1Width);

    void setPartText(int part, const QString& text);
    QString partText(int part) const;

    // Part 0 as a note about the last search; a later search that lists from the web clears the
    // note, but not a lookup's navigation text.
    void showSearchNote(const QString& text);
    void clearSearchNote();

private:
    QLabel* parts_[2];
    bool part0IsNote_ = false;
};

} // namespace tieba
