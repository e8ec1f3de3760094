// The yardstick of bench_startup: the least a Qt Widgets program does to put a full-screen
// picture on the screen. One QWidget, full screen, that paints one colour (#3366CC).

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

class OneColour : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(0x33, 0x66, 0xcc));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    OneColour window;
    // As the game windows do: without a window manager full screen alone keeps the default size.
    window.setGeometry(window.screen()->geometry());
    window.showFullScreen();
    return application.exec();
}
