#pragma once
// The trim bar Panel1: the left fill, the start handle, the middle, the end handle and the
// right fill side by side, placed as the trim editor's layout says. The handles follow the
// mouse while the left button holds them (every change of a fill's width runs the editor's
// handler at once); a press on a fill is handed to the editor as a click.

#include "sources/TrimEditor.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>

#include <functional>

namespace clavenor {

// A handle: its own colour (the button face), then its picture over the whole area,
// stretched, with black as the transparent colour.
class TTrimHandle final : public QWidget {
public:
    explicit TTrimHandle(QWidget* parent);
    // picture may be of any size; it is drawn stretched to the handle.
    void SetPicture(const QPixmap& picture);
    // Told of the handle's new left edge, in the bar's coordinates, while it is dragged.
    void SetOnDragged(std::function<void(int)> onDragged) { onDragged_ = std::move(onDragged); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    std::function<void(int)> onDragged_;
    int grabX_ = -1; // where in the handle the left button took it; -1 when not held
};

// A fill: a stretched picture that reports presses (a double click counts as a press).
class TTrimFill final : public QLabel {
public:
    explicit TTrimFill(QWidget* parent);
    void SetOnPressed(std::function<void(const TFillClick&)> onPressed) {
        onPressed_ = std::move(onPressed);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::function<void(const TFillClick&)> onPressed_;
};

class TTrimBar final : public QFrame {
public:
    // Laid out as at start (fills of 1, middle of 220) until an editor is attached.
    explicit TTrimBar(QWidget* parent);

    // The bar mirrors editor from now on; it must outlive the bar.
    void AttachEditor(TTrimEditor& editor);
    // The two fills' picture, the middle's picture and the handles' artwork.
    void SetPictures(const QPixmap& outside, const QPixmap& inside, const QPixmap& startHandle,
                     const QPixmap& endHandle);

    TTrimFill* Panel2 = nullptr; // left fill
    TTrimHandle* Splitter1 = nullptr;
    TTrimFill* Panel4 = nullptr; // middle
    TTrimHandle* Splitter2 = nullptr;
    TTrimFill* Panel3 = nullptr; // right fill

private:
    void ShowLayout(const TTrimBarLayout& layout);

    TTrimEditor* editor_ = nullptr;
};

} // namespace clavenor
