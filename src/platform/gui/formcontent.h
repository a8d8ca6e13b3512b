#pragma once
// The content area of a form window: the parent of all its controls, whose
// origin is the origin of the controls' design coordinates. Reports its size
// changes to the window's edge-lock rule.
#include <QWidget>

#include <functional>

class FormContent : public QWidget {
    Q_OBJECT
public:
    explicit FormContent(QWidget* parent = nullptr);
    void onResized(std::function<void(QSize)> callback) { resized_ = std::move(callback); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void(QSize)> resized_;
};
