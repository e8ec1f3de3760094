#pragma once

#include <QDialog>
#include <QWidget>

#include <cstdint>

class QImage;
class QLabel;
class QPushButton;

// The version line of the about box: the template with its first "^0" replaced by
// "major.minor", followed by ".patch" only when the patch number is above 0.
QString VersionsZeile(const QString& vorlage, std::int64_t major, std::int64_t minor, std::int64_t patch);

// A fixed area of the about box that shows one picture as its backdrop, or stays empty.
class AboutCanvas : public QWidget
{
    Q_OBJECT

public:
    AboutCanvas(const QImage* backdrop, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage* backdrop_;
};

// The about box: the illustration, the product's lettering, the version line, the maker and
// the thanks; OK (also Return and Escape) dismisses it.
class About : public QDialog
{
    Q_OBJECT

public:
    // Builds the dialog anew, shows it modally and returns once it has closed.
    static void ShowModal();

    explicit About(QWidget* parent = nullptr);

    AboutCanvas* Canvas1() const { return canvas1_; }
    AboutCanvas* Canvas2() const { return canvas2_; }
    QLabel* Version() const { return version_; }
    QPushButton* OK() const { return ok_; }
    QLabel* StaticText1() const { return staticText1_; }
    QLabel* StaticText2() const { return staticText2_; }
    QLabel* StaticText3() const { return staticText3_; }

protected:
    // Escape presses OK, which is also the cancel button.
    void reject() override;

private:
    void Layout();
    void CreateControls();
    void Version_Open();
    void OK_Action();

    AboutCanvas* canvas1_ = nullptr;
    AboutCanvas* canvas2_ = nullptr;
    QLabel* version_ = nullptr;
    QPushButton* ok_ = nullptr;
    QLabel* staticText1_ = nullptr;
    QLabel* staticText2_ = nullptr;
    QLabel* staticText3_ = nullptr;
};
