// Image references: texts of the form "^@BM" name "," width "," height "," ... that place a
// picture on the sheet.
#pragma once

#include <QString>
#include <QStringView>

struct ImageReferenceSpec {
    QString name;
    double width = 0.0;
    double height = 0.0;
    double real3 = 0.0;
    double real4 = 0.0;
    double real5 = 1.0;
    double real6 = 0.0;
    int int1 = -1;
    int int2 = -1;
    int int3 = -1;
};

// True when the text begins with "^@BM" and holds a ",".
bool IsImageText(const QString& text);
// The fields of an image reference; the defaults when the text is not one.
ImageReferenceSpec ParseImageSpec(const QString& text);
// File name, width and height of ParseImageSpec.
void ImageSpecSize(const QString& text, QString& name, double& width, double& height);
// Width and height of ParseImageSpec without copying the name (the renderer asks for every
// image reference on every redraw). False, with 0 and 0, when the text is not an image
// reference.
bool ImageSpecExtent(const QString& text, double& width, double& height);
// The same with the file name, as a view into text.
bool ImageSpecRef(const QString& text, QStringView& name, double& width, double& height);
