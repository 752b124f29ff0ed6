/*
 * Lays two sunken labels side by side and tracks whether part 0 holds a search note, so clearing
 * blanks only a note and leaves other text.
 */
#include "app/status_strip.h"

#include <QLabel>

namespace tieba {

StatusStrip::StatusStrip(QWidget* parent, int part0Width, int part1Width) : QFrame(parent) {
    const int widths[2] = {part0Width, part1Width};
    int left = 0;
    for (int part = 0; part < 2; ++part) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("part%1").arg(part));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setIndent(3);
        // left accumulates the widths: with 330 and 200, part 1 starts at x = 330.
        label->setGeometry(left, 0, widths[part], 20);
        left += widths[part];
        parts_[part] = label;
    }
}

void StatusStrip::setPartText(int part, const QString& text) {
    if (part == 0) {
        // Any direct write to part 0 replaces a note; part must be 0 or 1.
        part0IsNote_ = false;
    }
    parts_[part]->setText(text);
}

void StatusStrip::showSearchNote(const QString& text) {
    setPartText(0, text);
    part0IsNote_ = true;
}

void StatusStrip::clearSearchNote() {
    if (part0IsNote_) {
        setPartText(0, QString());
    }
}

QString StatusStrip::partText(int part) const {
    return parts_[part]->text();
}

} // namespace tieba
