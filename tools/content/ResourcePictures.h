#pragma once

#include <QImage>
#include <QString>

// The five pictures the windows draw: about box illustration and lettering, the wrong-answer
// mark, the card back and the quit button. Sizes follow the places that show them.
namespace ResourcePictures {

QImage AboutBild();   // 201 x 216: the about box's left-hand canvas
QImage Schriftzug();  // 320 x 70: the lettering "Pimbolo", the about box's top canvas
QImage BildWrong();   // 512 x 512: drawn at most 0.6 of the window and never enlarged
QImage Rueckseite();  // 512 x 512: drawn unscaled from the top left, cropped to the card
QImage QuitButon();   // 56 x 51: the quit button of the single-picture games

// Writes the five as PNG files into the folder; false with a message on the first failure.
bool Write(const QString& outputFolder, QString* error);

} // namespace ResourcePictures
