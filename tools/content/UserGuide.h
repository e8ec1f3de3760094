#pragma once

#include <QString>

// Turns the user guide's HTML source into the PDF that the Help menu opens.
namespace UserGuide {

// Lays the source out on A4 pages and writes the PDF; false with a message on failure.
bool Write(const QString& htmlSource, const QString& pdfFile, QString* error);

} // namespace UserGuide
