#pragma once

#include <QObject>

class QWidget;

// Every dialog of the program, as it is first shown, is made wide enough for
// its own title and centred on its owner: the nearest window above it that
// is already on the screen (a report window that shows a message while it
// opens is not yet), or the screen when there is none. A dialog the code
// placed itself keeps its place. Lives as long as the main window.
class WindowPlacement : public QObject {
    Q_OBJECT
public:
    explicit WindowPlacement(QObject* parent);
    ~WindowPlacement() override;

    // The width a window needs to show its title whole in its title bar.
    static int TitleWidth(const QWidget* window);
    static void Place(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
