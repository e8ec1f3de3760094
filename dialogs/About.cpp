/*
 * Builds and shows the fixed-size about box. Two canvases paint pictures from ResourcePictures,
 * labels carry the version line and the texts, and one OK button closes the box. The constructor
 * sets the window properties, creates the controls at absolute coordinates, then calls
 * Version_Open, which reads the version label's template back and fills in the program's version
 * through VersionsZeile. ShowModal builds a fresh box on each call, centres it and runs it. OK,
 * Return and Escape all end in OK_Action, which refreshes the menu items before accepting.
 */
#include "About.h"

#include "App.h"
#include "DialogPlacement.h"
#include "GameRules.h"
#include "GlobaleDaten.h"
#include "Pictures.h"
#include "Resourcen.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

// For the template "Version ^0" with 2, 1, 0 the result is "Version 2.1"; with patch 3 it is
// "Version 2.1.3". Without a "^0" the template comes back unchanged.
QString VersionsZeile(const QString& vorlage, std::int64_t major, std::int64_t minor, std::int64_t patch)
{
    QString v = QString::number(major) + QLatin1Char('.') + QString::number(minor);
    if (patch > 0)
        v += QLatin1Char('.') + QString::number(patch);
    QString zeile = vorlage;
    // indexOf gives -1 when the marker is absent, and then nothing is replaced.
    const qsizetype at = zeile.indexOf(QLatin1String("^0"));
    if (at >= 0)
        zeile.replace(at, 2, v);
    return zeile;
}

// The image is only referenced. Its pointer is handed to GameRules::ZeichneBildEingepasst at every
// paint, so it must stay alive as long as the canvas does.
AboutCanvas::AboutCanvas(const QImage* backdrop, QWidget* parent)
    : QWidget(parent)
    , backdrop_(backdrop)
{
    setFocusPolicy(Qt::NoFocus);
}

void AboutCanvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    // Fits the picture to the canvas's current size on each repaint.
    GameRules::ZeichneBildEingepasst(g, size(), backdrop_);
}

void About::ShowModal()
{
    // A stack object: exec blocks until the box closes, and the box is destroyed on return.
    About dialog;
    // Runs after the constructor, so the fixed size from Layout is already known to the placement.
    DialogPlacement::ZentriereAufBildschirm(&dialog);
    dialog.exec();
}

About::About(QWidget* parent)
    : QDialog(parent)
{
    Layout();
    CreateControls();
    // The box is built for one showing: the version line is formed as it opens.
    Version_Open();
}

void About::Layout()
{
    // Must come before centring, because DialogPlacement centres by the dialog's size().
    setFixedSize(554, 270);
    // The same title in every language.
    setWindowTitle(QStringLiteral("\u00dcber..."));
    // A modal dialog with a minimise button and no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    setModal(true);
}

void About::CreateControls()
{
    canvas1_ = new AboutCanvas(ResourcePictures::AboutBild(), this);
    canvas1_->setObjectName(QStringLiteral("Canvas1"));
    canvas1_->setGeometry(6, 28, 201, 216);

    canvas2_ = new AboutCanvas(ResourcePictures::Schriftzug(), this);
    canvas2_->setObjectName(QStringLiteral("Canvas2"));
    canvas2_->setGeometry(219, 21, 320, 70);

    // The label first holds the template; Version_Open replaces its "^0".
    version_ = new QLabel(Resourcen::VersionsAusgabe(), this);
    version_->setObjectName(QStringLiteral("Version"));
    version_->setTextFormat(Qt::PlainText);
    version_->setAlignment(Qt::AlignCenter);
    version_->setGeometry(219, 97, 320, 16);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setGeometry(476, 231, 58, 20);
    // Without focus the button draws no focus frame; Return still reaches it as the default
    // button.
    ok_->setFocusPolicy(Qt::NoFocus);
    ok_->setAutoDefault(false);
    ok_->setDefault(true); // Return presses it; Escape does too (reject)
    connect(ok_, &QPushButton::clicked, this, &About::OK_Action);

    staticText1_ = new QLabel(QStringLiteral("Quell Bark GbR"), this);
    staticText1_->setObjectName(QStringLiteral("StaticText1"));
    staticText1_->setTextFormat(Qt::PlainText);
    staticText1_->setAlignment(Qt::AlignCenter);
    staticText1_->setWordWrap(true);
    staticText1_->setGeometry(219, 119, 320, 33);

    staticText2_ = new QLabel(GlobaleDaten::KontaktAdresse(), this);
    staticText2_->setObjectName(QStringLiteral("StaticText2"));
    staticText2_->setTextFormat(Qt::PlainText);
    staticText2_->setAlignment(Qt::AlignCenter);
    staticText2_->setGeometry(219, 158, 320, 16);

    staticText3_ = new QLabel(Resourcen::About01(), this);
    staticText3_->setObjectName(QStringLiteral("StaticText3"));
    staticText3_->setTextFormat(Qt::PlainText);
    staticText3_->setAlignment(Qt::AlignCenter);
    staticText3_->setWordWrap(true);
    staticText3_->setGeometry(219, 184, 315, 35);
}

void About::Version_Open()
{
    // Works on the label's current text, so a second call would find no "^0" and change nothing.
    version_->setText(VersionsZeile(version_->text(), app::MajorVersion, app::MinorVersion, app::BugVersion));
}

void About::OK_Action()
{
    hide();
    // The menu items' state may have changed while the box was in front.
    App()->Event_EnableMenuItems();
    accept();
}

void About::reject()
{
    // Escape and every other rejection take the same path as OK, so the menu refresh runs and the
    // result is Accepted, never Rejected.
    OK_Action();
}
