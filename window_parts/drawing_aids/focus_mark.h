#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

// A ring around whichever widget of its window holds the keyboard focus, in a colour that stands
// out from the window's background. It lies over the window, just outside the widget, so it
// neither moves nor covers any widget, whatever style sheet the widget has. Inside a scrolling
// page only the part of it that lies in the page's visible part is drawn.
class FocusMark : public QWidget {
    Q_OBJECT
public:
    explicit FocusMark(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(QWidget* focused);
    void place();
    // The part of the ring's reach, in the window, that the scroll areas around the target show.
    QRect visible_part(const QRect& reach) const;
    void stop_watching();

    QPointer<QWidget> target_;
    // The target and its parents up to the window: any of them moving moves the target.
    std::vector<QPointer<QWidget>> watched_;
};
